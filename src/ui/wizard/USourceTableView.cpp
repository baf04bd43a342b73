/*
 * Keeps the table combo listing the tables of the current schema, plus its views when Show Views
 * is on. SetSchema and SetShowViews update cached state and call RefillTables, which keeps the
 * previous selection when it is still listed. SelectTable then picks a stored name.
 */
#include "ui/wizard/USourceTableView.h"

#include "db/UDBDictionary.h"
#include "ui/wizard/USourceTableUIPackage.h"

#include <QComboBox>

TSourceTableView::TSourceTableView(TSourceTableUIPackage &Package, TDBDictionary *Dictionary)
    : FPackage(Package), FDictionary(Dictionary)
{
    RefillTables();
    RegisterEvent(FPackage.cbbSourceTable, &QComboBox::currentIndexChanged, QStringLiteral("OnChange"));
}

void TSourceTableView::SetSchema(const QString &Name)
{
    // An empty combo refills even for the same schema, so an empty first list gets another try.
    if (Name == FSchema && FPackage.cbbSourceTable->count() > 0)
        return;
    FSchema = Name;
    RefillTables();
}

void TSourceTableView::SetShowViews(bool Flag)
{
    if (Flag == FShowViews)
        return;
    FShowViews = Flag;
    RefillTables();
}

void TSourceTableView::RefillTables()
{
    TEventsDisabler disabler(*this);
    QComboBox *combo = FPackage.cbbSourceTable;
    const QString previous = combo->currentText();
    QStringList names;
    if (FDictionary != nullptr) {
        // An empty schema name means the dictionary's default schema.
        const QString schema = FSchema.isEmpty() ? FDictionary->GetDefaultSchema() : FSchema;
        names = FDictionary->GetTables(schema);
        if (FShowViews)
            names.append(FDictionary->GetViews(schema));
    }
    combo->clear();
    combo->addItems(names);
    // For example, a previous "Orders" missing from the new list gives index -1 and no selection.
    combo->setCurrentIndex(combo->findText(previous));
}

void TSourceTableView::SelectTable(const QString &Name)
{
    TEventsDisabler disabler(*this);
    QComboBox *combo = FPackage.cbbSourceTable;
    const int index = combo->findText(Name);
    combo->setCurrentIndex(index);
    // An empty name is a plain reset and is not reported.
    if (index < 0 && !Name.isEmpty())
        ShowMessage(combo, QStringLiteral("Source DB Table: \"") + Name + QStringLiteral("\" not exists."));
}

QString TSourceTableView::GetTable() const
{
    return FPackage.cbbSourceTable->currentText();
}

bool TSourceTableView::Validate()
{
    if (GetTable().trimmed().isEmpty()) {
        ShowMessage(FPackage.cbbSourceTable, QStringLiteral("choice or input table name"));
        return false;
    }
    return true;
}
