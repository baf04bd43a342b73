// The SQL editor of the query source page.
#pragma once

#include "ui/wizard/UUIPackage.h"

class QAbstractButton;
class QPlainTextEdit;

class TSourceQueryUIPackage : public TUIPackage
{
public:
    void BindControls(QWidget *Page) override;

    QPlainTextEdit *edtSql = nullptr;
    // Optional: "Show Data" and a button that opens the SQL as a data view.
    QAbstractButton *btnGetFields = nullptr;
    QAbstractButton *btnRun = nullptr;
};
