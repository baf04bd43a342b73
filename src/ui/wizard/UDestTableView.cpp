/*
 * Keeps the destination table, load type and update key combos consistent with the dictionary.
 * Every fill by code runs under TEventsDisabler, so the registered handlers fire for user edits
 * only; a user's table change refills the key candidates, and a load type change shows or hides
 * the key row, before OnChange. Validate demands a table, a load type and, for load types that use
 * a key, an update key.
 */
#include "ui/wizard/UDestTableView.h"

#include "db/UDBDictionary.h"
#include "session/options/UDestTableOptions.h"
#include "ui/wizard/UDestTableUIPackage.h"

#include <QComboBox>
#include <QLabel>

TDestTableView::TDestTableView(TDestTableUIPackage &Package, TDBDictionary *Dictionary)
    : FPackage(Package), FDictionary(Dictionary)
{
    // Runs before any RegisterEvent, so there are no handlers to take off yet.
    RefillTables();
    {
        TEventsDisabler disabler(*this);
        // Append is the starting load type; when the combo lacks it, nothing is selected.
        FPackage.cbbLoadType->setCurrentIndex(FPackage.cbbLoadType->findText(QStringLiteral("Append")));
        ShowUpdateKey();
    }
    RegisterEvent(FPackage.cbbDestTable, &QComboBox::currentIndexChanged, QStringLiteral("OnChange"),
                  [this](QObject *sender) {
                      RefillUpdateKeys();
                      DoChange(sender);
                  });
    RegisterEvent(FPackage.cbbLoadType, &QComboBox::currentIndexChanged, QStringLiteral("OnChange"),
                  [this](QObject *sender) {
                      ShowUpdateKey();
                      DoChange(sender);
                  });
    // Typed keys reach the options when the page is left; each keystroke needs no refresh.
    RegisterEvent(FPackage.cbbUpdateKey, &QComboBox::currentIndexChanged, QStringLiteral("OnChange"));
}

void TDestTableView::SetSchema(const QString &Name)
{
    if (Name == FSchema)
        return;
    FSchema = Name;
    RefillTables();
}

void TDestTableView::RefillTables()
{
    TEventsDisabler disabler(*this);
    QComboBox *combo = FPackage.cbbDestTable;
    // The selection is kept by text: the same name is selected again if still listed, otherwise
    // none is, and then the key list is rebuilt for the changed table.
    const QString previous = combo->currentText();
    combo->clear();
    if (FDictionary != nullptr)
        combo->addItems(FDictionary->GetTables(FSchema));
    combo->setCurrentIndex(combo->findText(previous));
    if (combo->currentText() != previous)
        RefillUpdateKeys();
}

void TDestTableView::SelectTable(const QString &Name)
{
    TEventsDisabler disabler(*this);
    FPackage.cbbDestTable->setCurrentIndex(FPackage.cbbDestTable->findText(Name));
    RefillUpdateKeys();
}

bool TDestTableView::SelectTableIfPresent(const QString &Name)
{
    QComboBox *combo = FPackage.cbbDestTable;
    // MatchFixedString compares ignoring case, so a source item "Customers" finds "CUSTOMERS".
    const int index = combo->findText(Name, Qt::MatchFixedString);
    if (index < 0)
        return false;
    TEventsDisabler disabler(*this);
    combo->setCurrentIndex(index);
    RefillUpdateKeys();
    return true;
}

QString TDestTableView::GetTable() const
{
    return FPackage.cbbDestTable->currentText();
}

void TDestTableView::SelectLoadType(const QString &Text)
{
    TEventsDisabler disabler(*this);
    FPackage.cbbLoadType->setCurrentIndex(FPackage.cbbLoadType->findText(Text));
    ShowUpdateKey();
}

QString TDestTableView::GetLoadType() const
{
    return FPackage.cbbLoadType->currentText();
}

void TDestTableView::SelectUpdateKey(const QString &Text)
{
    TEventsDisabler disabler(*this);
    FPackage.cbbUpdateKey->setCurrentText(Text);
}

QString TDestTableView::GetUpdateKey() const
{
    return FPackage.cbbUpdateKey->currentText();
}

void TDestTableView::RefillUpdateKeys()
{
    TEventsDisabler disabler(*this);
    QComboBox *keys = FPackage.cbbUpdateKey;
    keys->clear();
    keys->setCurrentText(QString());
    const QString table = GetTable();
    if (table.isEmpty() || FDictionary == nullptr)
        return;
    // Unique index fields come first, then the other fields without repeats: keys [ID] and fields
    // [ID, NAME] give ID, NAME.
    QStringList names = FDictionary->GetUniqueIndexFields(FSchema, table);
    for (const QString &field : FDictionary->GetFieldNames(FSchema, table)) {
        if (!names.contains(field))
            names.append(field);
    }
    keys->addItems(names);
    // The candidates are offered but no key is chosen; the user must pick or type one.
    keys->setCurrentIndex(-1);
    keys->setCurrentText(QString());
}

void TDestTableView::ShowUpdateKey()
{
    const bool usesKey = TDestTableOptions::UsesKey(GetLoadType());
    FPackage.lblUpdateKey->setVisible(usesKey);
    FPackage.cbbUpdateKey->setVisible(usesKey);
}

bool TDestTableView::Validate()
{
    if (GetTable().trimmed().isEmpty()) {
        ShowMessage(FPackage.cbbDestTable, QStringLiteral("select table name"));
        return false;
    }
    if (GetLoadType().trimmed().isEmpty()) {
        ShowMessage(FPackage.cbbLoadType, QStringLiteral("select load type"));
        return false;
    }
    // Checks run in order and stop at the first gap, putting the focus on the control to fill.
    if (TDestTableOptions::UsesKey(GetLoadType()) && GetUpdateKey().trimmed().isEmpty()) {
        ShowMessage(FPackage.cbbUpdateKey, QStringLiteral("select update key"));
        return false;
    }
    return true;
}
