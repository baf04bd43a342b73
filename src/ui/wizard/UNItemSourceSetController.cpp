#include "ui/wizard/UNItemSourceSetController.h"

#include "session/UConvertSessionObjectFactory.h"
#include "session/options/UNItemSourceSetOptions.h"
#include "session/options/USourceSetChoiceOptions.h"
#include "session/options/USourceOptions.h"
#include "ui/wizard/UNItemSourceSetUIPackage.h"

TNItemSourceSetController::TNItemSourceSetController(const QString &ItemType, const QString &SetType)
    : FSetType(SetType)
    , FChoice(AddSubController<TDataConvertController>(
          CurrentSessionObjectFactory->NewSourceSetChoiceController(ItemType)))
{
    FChoice->OnChange = [this](QObject *sender) { DoChange(sender); };
}

void TNItemSourceSetController::InitUIForSubControllers()
{
    FChoice->SetUIPackage(TRttiUtil::CastTo<TNItemSourceSetUIPackage>(FUIPackage)->Choice());
}

void TNItemSourceSetController::SetOptions(TObject *Options)
{
    TSourceSetController::SetOptions(Options);
    FSetOptions = TRttiUtil::CastTo<TNItemSourceSetOptions>(Options);
    FChoice->SetOptions(FSetOptions->GetChoice());
}

bool TNItemSourceSetController::PrepareNext()
{
    FChoice->SaveAndNotify();
    if (!Validate())
        return false;
    SaveAndNotify();
    return true;
}

void TNItemSourceSetController::RefreshOptions()
{
    if (FSetOptions->GetItemCount() == 0)
        return;
    FSetOptions->SelectItem(0);
    FSetOptions->GetCurrent()->Refresh();
}
