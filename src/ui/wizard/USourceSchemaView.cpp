/*
 * Fills the schema combo from the source dictionary and mirrors the Show Views box. Programmatic
 * changes run under TEventsDisabler, so only user edits reach the registered OnChange and OnClick
 * events. SelectSchema and Validate stay silent while the combo is hidden.
 */
#include "ui/wizard/USourceSchemaView.h"

#include "db/UDBDictionary.h"
#include "ui/wizard/USourceSchemaUIPackage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

TSourceSchemaView::TSourceSchemaView(TSourceSchemaUIPackage &Package, TDBDictionary *Dictionary)
    : FPackage(Package)
{
    TEventsDisabler disabler(*this);
    QComboBox *combo = FPackage.cbbSourceSchema;
    // Hidden but still filled below when a dictionary exists, so GetSchema can return the listed
    // default schema.
    if (Dictionary == nullptr || !Dictionary->SupportsSchemas()) {
        FPackage.lblSourceSchema->hide();
        combo->hide();
    }
    combo->clear();
    if (Dictionary != nullptr) {
        combo->addItems(Dictionary->GetSchemas());
        // findText gives -1 for a default that is not listed, which leaves the combo with no
        // selection.
        combo->setCurrentIndex(combo->findText(Dictionary->GetDefaultSchema()));
    }
    // The events are registered after filling and under the disabler, so building the view reports
    // nothing.
    RegisterEvent(combo, &QComboBox::currentIndexChanged, QStringLiteral("OnChange"));
    RegisterEvent(FPackage.chkShowViews, &QCheckBox::clicked, QStringLiteral("OnClick"));
}

void TSourceSchemaView::SelectSchema(const QString &Name)
{
    TEventsDisabler disabler(*this);
    QComboBox *combo = FPackage.cbbSourceSchema;
    const int index = combo->findText(Name);
    combo->setCurrentIndex(index);
    // A hidden combo is expected to miss names, so nothing is reported then.
    if (index < 0 && !combo->isHidden())
        ShowMessage(combo, QStringLiteral("Source DB Schema: \"") + Name + QStringLiteral("\" not exists."));
}

QString TSourceSchemaView::GetSchema() const
{
    return FPackage.cbbSourceSchema->currentText();
}

bool TSourceSchemaView::GetShowViews() const
{
    return FPackage.chkShowViews->isChecked();
}

void TSourceSchemaView::SetShowViews(bool Flag)
{
    TEventsDisabler disabler(*this);
    FPackage.chkShowViews->setChecked(Flag);
}

bool TSourceSchemaView::Validate()
{
    QComboBox *combo = FPackage.cbbSourceSchema;
    // A hidden combo (a database without schemas) cannot be chosen from: nothing to check.
    if (!combo->isHidden() && combo->count() > 0 && combo->currentText().isEmpty()) {
        ShowMessage(combo, QStringLiteral("choice or input schema name"));
        return false;
    }
    return true;
}
