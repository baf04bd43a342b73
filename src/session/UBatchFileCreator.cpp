/*
 * Builds a new dialog state through the overridable CreateDialog on each call, presets the session
 * file when one is given, and returns whatever the window's ShowDialog callback returns for it.
 */
#include "session/UBatchFileCreator.h"

#include "session/URequiredCallback.h"

bool TBatchFileCreator::Execute()
{
    std::unique_ptr<TLogonBatchFileCreateModel> model = CreateDialog();
    return Show(*model);
}

bool TBatchFileCreator::ExecuteFor(const QString &SessionFile)
{
    std::unique_ptr<TLogonBatchFileCreateModel> model = CreateDialog();
    model->SetSessionFile(SessionFile);
    return Show(*model);
}

std::unique_ptr<TLogonBatchFileCreateModel> TBatchFileCreator::CreateDialog()
{
    return std::make_unique<TLogonBatchFileCreateModel>(UI);
}

bool TBatchFileCreator::Show(TLogonBatchFileCreateModel &Model)
{
    return RequiredCallback(UI.ShowDialog, QStringLiteral("TBatchFileCreator.ShowDialog"))(Model);
}
