#include "ui/main/UConvertFormManager.h"

#include "ui/main/UDialogFactory.h"

void TConvertFormManager::ShowTaskList()
{
    TDialogFactory::ShowNotAvailable(MainForm(), QStringLiteral("The scheduled task list"));
}

void TConvertFormManager::ShowLog()
{
    TDialogFactory::ShowNotAvailable(MainForm(), QStringLiteral("The log viewer"));
}
