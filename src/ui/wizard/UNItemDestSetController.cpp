/*
 * Drives the Tables To Tables destination page through a container sub-controller that the session
 * object factory makes for the item type. A table destination controller without controls serves
 * View. SetOptions splits the set options between these two, and source changes are ignored.
 */
#include "ui/wizard/UNItemDestSetController.h"

#include "session/UConvertSessionObjectFactory.h"
#include "session/options/UDestOptions.h"
#include "session/options/UDestSetContainOptions.h"
#include "session/options/UNItemDestSetOptions.h"
#include "ui/wizard/UNItemDestSetUIPackage.h"
#include "ui/wizard/UTableDestController.h"

TNItemDestSetController::TNItemDestSetController(const QString &ItemType)
    : FContain(AddSubController<TDataConvertController>(
          CurrentSessionObjectFactory->NewDestSetContainController(ItemType)))
    , FLastItem(std::make_unique<TTableDestController>())
{
    // A change in the container is reported as a change of this set controller.
    FContain->OnChange = [this](QObject *sender) { DoChange(sender); };
}

TNItemDestSetController::~TNItemDestSetController() = default;

void TNItemDestSetController::InitUIForSubControllers()
{
    FContain->SetUIPackage(TRttiUtil::CastTo<TNItemDestSetUIPackage>(FUIPackage)->Contain());
}

void TNItemDestSetController::SetOptions(TObject *Options)
{
    TDestSetController::SetOptions(Options);
    auto *setOptions = TRttiUtil::CastTo<TNItemDestSetOptions>(Options);
    FContain->SetOptions(setOptions->GetContain());
    // The last-item controller is pointed at the set's current item, which is what ViewResult
    // shows.
    FLastItem->SetOptions(setOptions->GetCurrent());
}

void TNItemDestSetController::SetSourceOptions(TSourceSetOptions *) {}

void TNItemDestSetController::SourceChanged(QObject *) {}

void TNItemDestSetController::ViewResult()
{
    FLastItem->ViewResult();
}
