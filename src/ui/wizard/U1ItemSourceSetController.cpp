/*
 * Serves sources the same way: the factory's source controller for SourceType is the only
 * sub-controller, it receives the UI package and the current item of the set's options, and its
 * changes are reported through DoChange. Moving on needs only Validate to pass.
 */
#include "ui/wizard/U1ItemSourceSetController.h"

#include "session/UConvertSessionObjectFactory.h"
#include "session/options/U1ItemSourceSetOptions.h"
#include "session/options/USourceOptions.h"
#include "ui/wizard/USourceController.h"

T1ItemSourceSetController::T1ItemSourceSetController(const QString &SourceType)
    : FSource(AddSubController<TSourceController>(CurrentSessionObjectFactory->NewSourceController(SourceType)))
{
    FSource->OnChange = [this](QObject *sender) { DoChange(sender); };
}

void T1ItemSourceSetController::InitUIForSubControllers()
{
    FSource->SetUIPackage(FUIPackage);
}

void T1ItemSourceSetController::SetOptions(TObject *Options)
{
    TSourceSetController::SetOptions(Options);
    FSource->SetOptions(TRttiUtil::CastTo<T1ItemSourceSetOptions>(Options)->GetCurrent());
}

bool T1ItemSourceSetController::PrepareNext()
{
    return Validate();
}
