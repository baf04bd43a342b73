// Opens the "Create Batch File" dialog, for any session or for one just saved.
#pragma once

#include "session/ULogonBatchFileCreateModel.h"
#include "util/UObject.h"

#include <memory>

// The dialog itself is the window's: it is shown through UI.ShowDialog.
class TBatchFileCreator : public TObject
{
public:
    // Bound by the window before the first Execute.
    TBatchFileCreateUI UI;

    // Shows the dialog with empty edits; its result.
    bool Execute();
    // Shows the dialog for SessionFile, with the log and batch files proposed beside it.
    bool ExecuteFor(const QString &SessionFile);

protected:
    // A new dialog state; this creator's has no logons.
    virtual std::unique_ptr<TLogonBatchFileCreateModel> CreateDialog();

private:
    bool Show(TLogonBatchFileCreateModel &Model);
};
