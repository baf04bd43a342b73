/*
 * Runs the tables-to-tables item map grid through three column controllers chosen by the session
 * object factory from the source and destination types. A source or destination change refills the
 * rows, auto-maps the destinations, saves them and remaps every row's columns. A change to one
 * row's destination saves and remaps only that row.
 */
#include "ui/wizard/UNToNItemMapController.h"

#include "session/UConvertSessionObjectFactory.h"
#include "session/UConvertTypeOptions.h"
#include "session/options/UNToNItemMapOptions.h"
#include "ui/wizard/UItemMapUIPackage.h"
#include "ui/wizard/UItemMapView.h"
#include "ui/wizard/UTableItemMapDestColumnController.h"
#include "ui/wizard/UTableItemMapFiledsConfigColumnController.h"
#include "ui/wizard/UTableItemMapSourceColumnController.h"
#include "util/Exception.h"

namespace {

const TConvertSessionObjectFactory &Factory()
{
    if (CurrentSessionObjectFactory == nullptr)
        throw Exception(QStringLiteral("TNToNItemMapController.Create: no session object factory"));
    return *CurrentSessionObjectFactory;
}

} // namespace

TNToNItemMapController::TNToNItemMapController(const TCreateArgs &Args)
{
    // Options that are missing or not convert type options throw before any sub-controller is
    // made.
    const auto *type = dynamic_cast<const TConvertTypeOptions *>(Args.Options);
    if (type == nullptr)
        throw Exception(QStringLiteral("TNToNItemMapController.Create: no convert type options"));
    FSource = AddSubController<TTableItemMapSourceColumnController>(Factory().NewItemMapSourceColumnController(type->SourceType));
    FDest = AddSubController<TTableItemMapDestColumnController>(Factory().NewItemMapDestColumnController(type->DestType));
    FFields = AddSubController<TTableItemMapFiledsConfigColumnController>(
        Factory().NewItemMapFiledsConfigColumnController(type->DestType));
}

void TNToNItemMapController::SetOptions(TObject *Options)
{
    TItemMapController::SetOptions(Options);
    FItemMap = TRttiUtil::CastTo<TNToNItemMapOptions>(Options);
}

void TNToNItemMapController::CreateView()
{
    auto view = std::make_unique<TItemMapView>(TRttiUtil::CastTo<TItemMapUIPackage>(FUIPackage));
    // The view reports the user's destination pick here, so only that row's column map is redone.
    view->OnDestChanged = [this](int Row) { DestOfRowChanged(Row); };
    FView = std::move(view);
}

TItemMapView *TNToNItemMapController::View() const
{
    return static_cast<TItemMapView *>(FView.get());
}

void TNToNItemMapController::InitUIForSubControllers()
{
    FSource->Bind(View(), FItemMap);
    FDest->Bind(View(), FItemMap);
    FFields->Bind(View(), FItemMap);
    // The destination drop-down list is filled only after all three controllers are bound to the
    // view.
    FDest->LoadDestList();
}

void TNToNItemMapController::SaveMap()
{
    FDest->SaveOptions();
}

void TNToNItemMapController::SourceChanged(QObject *)
{
    // Before the view exists or options are set, there is nothing to refill.
    if (!FView || FItemMap == nullptr)
        return;
    FSource->SourceChanged();
    // SaveMap runs before MapAllRows, so the new destinations are in the options before the column
    // maps are rebuilt.
    FDest->AutoMap();
    SaveMap();
    FFields->MapAllRows();
}

void TNToNItemMapController::DestChanged(QObject *)
{
    if (!FView || FItemMap == nullptr)
        return;
    FDest->LoadDestList();
    FDest->AutoMap();
    SaveMap();
    FFields->MapAllRows();
}

void TNToNItemMapController::DestOfRowChanged(int Row)
{
    SaveMap();
    FFields->MapRow(Row);
}

void TNToNItemMapController::ShowResults()
{
    // Only the rows whose tables the run created come back; when there are none, the map is left
    // untouched.
    const QList<int> created = FDest->ShowResults();
    if (created.isEmpty())
        return;
    // A created table is an existing one from now on: its pair and column map are kept for the
    // next run like those of any other table.
    SaveMap();
    for (int row : created)
        FFields->MapRow(row);
}
