/*
 * Fills the schema combo from the destination dictionary and, when the page has a table grid,
 * lists the selected schema's tables. Filling by code (constructor, SelectSchema) runs with events
 * disabled, so only the user's combo change reaches UserChangedSchema, which refills the grid
 * under a wait cursor and then reports the change.
 */
#include "ui/wizard/UDestSchemaView.h"

#include "db/UDBDictionary.h"
#include "ui/wizard/UDestSchemaUIPackage.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

TDestSchemaView::TDestSchemaView(TDestSchemaUIPackage &Package, TDBDictionary *Dictionary)
    : FPackage(Package), FDictionary(Dictionary)
{
    TEventsDisabler disabler(*this);
    QComboBox *combo = FPackage.cbbDestSchema;
    // The combo is hidden here but still filled and read below.
    if (Dictionary == nullptr || !Dictionary->SupportsSchemas()) {
        FPackage.lblDestSchema->hide();
        combo->hide();
    }
    combo->clear();
    if (Dictionary != nullptr) {
        combo->addItems(Dictionary->GetSchemas());
        // findText gives -1 when the default schema is not listed, which leaves no selection.
        combo->setCurrentIndex(combo->findText(Dictionary->GetDefaultSchema()));
    }
    RefillTables();
    RegisterEvent(combo, &QComboBox::currentIndexChanged, QStringLiteral("OnChange"),
                  [this](QObject *sender) { UserChangedSchema(sender); });
}

void TDestSchemaView::SelectSchema(const QString &Name)
{
    TEventsDisabler disabler(*this);
    QComboBox *combo = FPackage.cbbDestSchema;
    int index = combo->findText(Name);
    // An unknown name falls back to the first schema, e.g. "old" in a list of dbo, sales selects
    // dbo; an empty combo keeps -1.
    if (index < 0 && combo->count() > 0)
        index = 0;
    combo->setCurrentIndex(index);
    RefillTables();
}

QString TDestSchemaView::GetSchema() const
{
    return FPackage.cbbDestSchema->currentText();
}

void TDestSchemaView::RefillTables()
{
    QTableWidget *grid = FPackage.grdTableList;
    if (grid == nullptr)
        return;
    const QStringList tables = FDictionary != nullptr ? FDictionary->GetTables(GetSchema()) : QStringList();
    grid->setRowCount(0);
    grid->setRowCount(int(tables.count()));
    for (int row = 0; row < tables.count(); ++row) {
        auto *item = new QTableWidgetItem(tables.at(row));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, 0, item);
    }
}

void TDestSchemaView::UserChangedSchema(QObject *Sender)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // On failure the cursor is restored too, then the exception goes on to Dispatch, which shows
    // it; no change is reported.
    try {
        RefillTables();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    DoChange(Sender);
}
