/*
 * Drives the source set page through a set-choice sub-controller. Later pages are told of a change
 * only when the chosen schema and items differ from those last reported, comparing both as one
 * text.
 */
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
    // Ticking and unticking rows only edits the choice: the later pages would be rebuilt for
    // every click, losing their edits even when the user ends with the tables they had.
    FChoice->OnChange = [](QObject *) {};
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
    // The choice is saved first so that ChoiceText below reads the user's latest ticks.
    FChoice->SaveSessionOptions();
    if (!Validate())
        return false;
    SaveSessionOptions();
    const QString chosen = ChoiceText();
    // For example, choosing A and B, going back and choosing A and B again gives the same text, so
    // DoChange is not called and edits on the later pages survive. Choosing only A gives a
    // different text and notifies them.
    if (chosen != FNotifiedChoice) {
        FNotifiedChoice = chosen;
        DoChange(nullptr);
    }
    return true;
}

void TNItemSourceSetController::LoadOptions()
{
    FNotifiedChoice = ChoiceText();
}

QString TNItemSourceSetController::ChoiceText() const
{
    const TSourceSetChoiceOptions *choice = FSetOptions->GetChoice();
    // The join keeps the items' order, so the same tables listed in another order count as a
    // change.
    return choice->GetDescription() + u'\n' + choice->GetItems().join(u'\n');
}

void TNItemSourceSetController::RefreshOptions()
{
    // An empty choice leaves the current item as it is.
    if (FSetOptions->GetItemCount() == 0)
        return;
    FSetOptions->SelectItem(0);
    FSetOptions->GetCurrent()->Refresh();
}
