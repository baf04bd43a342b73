#include "app/UDBToDB.h"

#include "session/UDBToDBSessionObjectFactory.h"
#include "ui/main/UMainForm.h"
#include "util/Exception.h"

#include <QApplication>

namespace {

const QString kTitle = QStringLiteral("Quillmoor");

} // namespace

void TDBToDB::RunGUI()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
        throw Exception(QStringLiteral("TDBToDB.RunGUI: the window application is not running"));
    QGuiApplication::setApplicationDisplayName(kTitle);
    // Shown without arguments: the main form logs on as soon as it is on screen.
    TMainForm mainForm;
    mainForm.show();
    QApplication::exec();
}

std::unique_ptr<TConvertSessionObjectFactory> TDBToDB::CreateSessionObjectFactory()
{
    return std::make_unique<TDBToDBSessionObjectFactory>();
}

bool TDBToDB::UseStandardDateText() const
{
    return true;
}
