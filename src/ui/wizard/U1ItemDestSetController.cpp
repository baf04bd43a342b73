/*
 * Forwards each destination-set call to the one destination controller that the session factory
 * makes for DestType and that is added as a sub-controller. The set's options are passed on as
 * their current item, and the sub-controller's changes are reported as the set's own through
 * DoChange.
 */
#include "ui/wizard/U1ItemDestSetController.h"

#include "session/UConvertSessionObjectFactory.h"
#include "session/options/U1ItemDestSetOptions.h"
#include "session/options/UDestOptions.h"
#include "session/options/USourceSetOptions.h"
#include "ui/wizard/UDestController.h"

T1ItemDestSetController::T1ItemDestSetController(const QString &DestType)
    : FDest(AddSubController<TDestController>(CurrentSessionObjectFactory->NewDestController(DestType)))
{
    FDest->OnChange = [this](QObject *sender) { DoChange(sender); };
}

void T1ItemDestSetController::InitUIForSubControllers()
{
    FDest->SetUIPackage(FUIPackage);
}

void T1ItemDestSetController::SetOptions(TObject *Options)
{
    TDestSetController::SetOptions(Options);
    FDest->SetOptions(TRttiUtil::CastTo<T1ItemDestSetOptions>(Options)->GetCurrent());
}

void T1ItemDestSetController::SetSourceOptions(TSourceSetOptions *Options)
{
    FDest->SetSourceOptions(Options->GetCurrent());
}

void T1ItemDestSetController::SourceChanged(QObject *Sender)
{
    FDest->SourceChanged(Sender);
}

void T1ItemDestSetController::ViewResult()
{
    FDest->ViewResult();
}
