/*
 * Shows, reads and validates the query text in the bound editor.
 */
#include "ui/wizard/USourceQueryView.h"

#include "ui/wizard/USourceQueryUIPackage.h"

#include <QAbstractButton>
#include <QPlainTextEdit>

TSourceQueryView::TSourceQueryView(TSourceQueryUIPackage &Package) : FPackage(Package)
{
    // Only the optional Show Data button reports a change, as OnClick; edits in the text box raise
    // no event.
    if (FPackage.btnGetFields != nullptr)
        RegisterEvent(FPackage.btnGetFields, &QAbstractButton::clicked, QStringLiteral("OnClick"));
}

QString TSourceQueryView::GetSql() const
{
    return FPackage.edtSql->toPlainText();
}

void TSourceQueryView::SetSql(const QString &Text)
{
    TEventsDisabler disabler(*this);
    FPackage.edtSql->setPlainText(Text);
}

bool TSourceQueryView::Validate()
{
    // Text made only of whitespace counts as empty.
    if (GetSql().trimmed().isEmpty()) {
        ShowMessage(FPackage.edtSql, QStringLiteral("Please input query."));
        return false;
    }
    return true;
}
