/*
 * Fills the source column of a tables-to-tables map from the tables chosen in the item-source set
 * options, and refuses an empty grid. Bind stores the grid and options and makes show-data open
 * the row's source table. LoadOptions only refills the rows from the chosen tables.
 */
#include "ui/wizard/UTableItemMapSourceColumnController.h"

#include "session/options/UNItemSourceSetOptions.h"
#include "session/options/UNToNItemMapOptions.h"
#include "app/UDBConvertApp.h"
#include "ui/wizard/UItemMapView.h"
#include "ui/wizard/UWizardSides.h"

void TTableItemMapSourceColumnController::Bind(TItemMapView *View, TNToNItemMapOptions *Options)
{
    FGrid = View;
    FItemMap = Options;
    FGrid->OnShowSourceData = [this](int Row) { ShowTableData(SourceDBObjectFactory, QString(), FGrid->GetSource(Row)); };
}

QStringList TTableItemMapSourceColumnController::ChosenTables() const
{
    auto *sourceSet = FItemMap != nullptr ? dynamic_cast<TNItemSourceSetOptions *>(FItemMap->GetSourceSetOptions()) : nullptr;
    // Options that are not a TNItemSourceSetOptions give no tables, and so an empty grid.
    return sourceSet != nullptr ? sourceSet->GetItems() : QStringList();
}

void TTableItemMapSourceColumnController::SourceChanged()
{
    if (FGrid != nullptr)
        FGrid->SetSources(ChosenTables());
}

void TTableItemMapSourceColumnController::LoadOptions()
{
    SourceChanged();
}

bool TTableItemMapSourceColumnController::CheckValid()
{
    if (FGrid == nullptr || FGrid->RowCount() > 0)
        return true;
    TDataConvertView::ShowMessage(FGrid->Grid(), QStringLiteral("please select items"));
    return false;
}
