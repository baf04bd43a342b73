// A wizard page controller whose answers a test chooses and whose calls it can read back.
#pragma once

#include "session/USessionPageController.h"
#include "util/Exception.h"

#include <QStringList>

class TFakePageController : public TSessionPageController
{
public:
    TFakePageController(const QString &Name, QStringList &Calls)
        : FName(Name), FCalls(Calls)
    {
    }

    bool Valid = true;
    // The operation ("Load", "Save") that raises, if any.
    QString Fails;

    void LoadSessionOptions() override { Record(QStringLiteral("Load")); }
    void SaveSessionOptions() override { Record(QStringLiteral("Save")); }
    bool Validate() override
    {
        FCalls << FName + QStringLiteral(".Validate");
        return Valid;
    }

private:
    void Record(const QString &Operation)
    {
        FCalls << FName + QLatin1Char('.') + Operation;
        if (Fails == Operation)
            throw Exception(FName + QStringLiteral(" broke"));
    }

    QString FName;
    QStringList &FCalls;
};
