/*
 * Shows the row count and skip fields only when the mode combo is past its first entry. A change
 * to any of the three controls is reported as OnChange.
 */
#include "ui/wizard/UConvertRowsSelectView.h"

#include "ui/wizard/UConvertRowsSelectUIPackage.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

TConvertRowsSelectView::TConvertRowsSelectView(TConvertRowsSelectUIPackage *Package) : FPackage(Package)
{
    {
        TEventsDisabler quiet(*this);
        // Index 0 is the mode whose fields are hidden. The start state is set with events off, so
        // it is not reported as a change.
        FPackage->cbbConvertRows->setCurrentIndex(0);
        ShowPartFields();
    }
    // The combo's handler updates the fields before DoChange, so whoever reacts to OnChange
    // already sees the new layout.
    RegisterEvent(FPackage->cbbConvertRows, &QComboBox::currentIndexChanged, QStringLiteral("OnChange"),
                  [this](QObject *sender) {
                      ShowPartFields();
                      DoChange(sender);
                  });
    RegisterEvent(FPackage->edtConvertRows, &QSpinBox::valueChanged, QStringLiteral("OnChange"));
    RegisterEvent(FPackage->edtSkipRows, &QSpinBox::valueChanged, QStringLiteral("OnChange"));
}

void TConvertRowsSelectView::ShowPartFields()
{
    // Any entry after the first counts as "Part": the check goes by position, not by text.
    const bool part = FPackage->cbbConvertRows->currentIndex() > 0;
    FPackage->edtConvertRows->setVisible(part);
    FPackage->edtSkipRows->setVisible(part);
    FPackage->lblSkipRows->setVisible(part);
}

QString TConvertRowsSelectView::GetMode() const
{
    return FPackage->cbbConvertRows->currentText();
}

void TConvertRowsSelectView::SetMode(const QString &Mode)
{
    TEventsDisabler quiet(*this);
    const int index = FPackage->cbbConvertRows->findText(Mode, Qt::MatchFixedString);
    // A mode that is not in the list leaves the selection as it was; the fields are still re-shown
    // for that selection.
    if (index >= 0)
        FPackage->cbbConvertRows->setCurrentIndex(index);
    ShowPartFields();
}

int TConvertRowsSelectView::GetRows() const
{
    return FPackage->edtConvertRows->value();
}

void TConvertRowsSelectView::SetRows(int Rows)
{
    TEventsDisabler quiet(*this);
    FPackage->edtConvertRows->setValue(Rows);
}

int TConvertRowsSelectView::GetSkipRows() const
{
    return FPackage->edtSkipRows->value();
}

void TConvertRowsSelectView::SetSkipRows(int Rows)
{
    TEventsDisabler quiet(*this);
    FPackage->edtSkipRows->setValue(Rows);
}
