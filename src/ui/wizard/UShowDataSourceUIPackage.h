// A source page's controls with the preview grid of its first rows.
#pragma once

#include "ui/wizard/USourceUIPackage.h"

#include <memory>

class QTableWidget;

// Wraps the package of the origin type ("Table_Origin", "Query_Origin") made by the session
// object factory.
class TShowDataSourceUIPackage : public TSourceUIPackage
{
public:
    explicit TShowDataSourceUIPackage(const QString &OriginType);
    ~TShowDataSourceUIPackage() override;

    void BindControls(QWidget *Page) override;

    const QString &OriginType() const { return FOriginType; }
    TSourceUIPackage *Origin() const { return FOrigin.get(); }
    // Optional.
    QTableWidget *grdData = nullptr;

private:
    QString FOriginType;
    std::unique_ptr<TSourceUIPackage> FOrigin;
};
