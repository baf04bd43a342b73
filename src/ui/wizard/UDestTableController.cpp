/*
 * Controls the destination table rows: it copies table, load type and update key between
 * TTableDestOptions and a TDestTableView, and drives table creation. CreateView builds the view
 * and, only when DestDBObjectFactory is set, a TDestTableCreator shaped after the source item;
 * SetSourceOptions may come before or after CreateView, since both hand the source on to the
 * creator. The two buttons are connected directly, not through RegisterEvent, so DisableEvents on
 * the view does not affect them.
 */
#include "ui/wizard/UDestTableController.h"

#include "app/UDBConvertApp.h"
#include "ddl/UDestTableCreator.h"
#include "session/options/USourceOptions.h"
#include "session/options/UTableDestOptions.h"
#include "ui/db/UCreateTableWindow.h"
#include "ui/wizard/UDestTableUIPackage.h"
#include "ui/wizard/UDestTableView.h"
#include "ui/wizard/UWizardSides.h"

#include <QAbstractButton>

TDestTableController::TDestTableController() = default;

TDestTableController::~TDestTableController() = default;

void TDestTableController::SetOptions(TObject *Options)
{
    TDataConvertController::SetOptions(Options);
    FTableOptions = TRttiUtil::CastTo<TTableDestOptions>(Options);
}

void TDestTableController::CreateView()
{
    auto *package = TRttiUtil::CastTo<TDestTableUIPackage>(FUIPackage);
    FView = std::make_unique<TDestTableView>(*package, DestDictionary());
    if (DestDBObjectFactory != nullptr) {
        FCreator = std::make_unique<TDestTableCreator>(SourceDictionary(), DestDBObjectFactory,
                                                       CreateTableDialogFor(package->btnNewTable));
        FCreator->SetSourceOptions(FSourceOptions);
    }
    QObject::connect(package->btnNewTable, &QAbstractButton::clicked, package->btnNewTable, [this] {
        try {
            // A failure while creating is shown over the button's window instead of leaving the
            // slot.
            CreateNewTable();
        } catch (const std::exception &error) {
            TDataConvertView::ShowError(TRttiUtil::CastTo<TDestTableUIPackage>(FUIPackage)->btnNewTable,
                                        QString::fromUtf8(error.what()));
        }
    });
    QObject::connect(package->btnRefreshTables, &QAbstractButton::clicked, package->btnRefreshTables,
                     [this] { View()->RefillTables(); });
}

TDestTableView *TDestTableController::View() const
{
    return static_cast<TDestTableView *>(FView.get());
}

void TDestTableController::SetSourceOptions(TSourceOptions *Options)
{
    FSourceOptions = Options;
    if (FCreator)
        FCreator->SetSourceOptions(Options);
}

void TDestTableController::SaveOptions()
{
    const QString table = View()->GetTable();
    // Mapped fields belong to the previous table, so a different table name clears them before it
    // is stored.
    if (table != FTableOptions->GetTable())
        FTableOptions->ClearFields();
    FTableOptions->SetTable(table);
    FTableOptions->SetLoadType(View()->GetLoadType());
    FTableOptions->SetUpdateKey(View()->GetUpdateKey());
}

void TDestTableController::LoadOptions()
{
    // The schema goes first: it refills the table list that SelectTable then searches.
    View()->SetSchema(FTableOptions->GetSchema());
    View()->SelectTable(FTableOptions->GetTable());
    View()->SelectLoadType(FTableOptions->GetLoadType());
    View()->SelectUpdateKey(FTableOptions->GetUpdateKey());
}

void TDestTableController::SchemaChanged(const QString &Schema)
{
    View()->SetSchema(Schema);
}

void TDestTableController::SelectSourceNamedTable()
{
    if (FSourceOptions == nullptr || View() == nullptr)
        return;
    // Only a matched table is reported, with no sender; ViewChanged saves the options and raises
    // OnChange.
    if (View()->SelectTableIfPresent(FSourceOptions->GetItemName()))
        ViewChanged(nullptr);
}

void TDestTableController::CreateNewTable()
{
    if (!FCreator)
        return;
    FCreator->SetSchema(View()->GetSchema());
    const QString created = FCreator->Create();
    // An empty name means nothing was created, so nothing is refilled or reported.
    if (created.isEmpty())
        return;
    View()->RefillTables();
    // The new table is listed first so it can be selected, then reported with the button as
    // sender.
    View()->SelectTable(created);
    ViewChanged(TRttiUtil::CastTo<TDestTableUIPackage>(FUIPackage)->btnNewTable);
}
