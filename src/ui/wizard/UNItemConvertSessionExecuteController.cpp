/*
 * View creation here only casts the UI package to the several-item run package.
 */
#include "ui/wizard/UNItemConvertSessionExecuteController.h"

#include "ui/wizard/UNItemConvertExecuteUIPackage.h"

void TNItemConvertSessionExecuteController::CreateView()
{
    TRttiUtil::CastTo<TNItemConvertExecuteUIPackage>(FUIPackage);
}
