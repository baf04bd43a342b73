// The batch-file creator of the application: its dialogs carry the logons of both databases.
#pragma once

#include "session/UBatchFileCreator.h"

class TDBLogonOption;

class TLogonBatchFileCreator : public TBatchFileCreator
{
public:
    // The command-line option that names the session; empty keeps "session".
    QString OptionName;
    // The logons of the two database sides (not owned; either may be absent), handed over by the
    // application object at start-up.
    TDBLogonOption *SourceLogonOption = nullptr;
    TDBLogonOption *DestLogonOption = nullptr;

protected:
    std::unique_ptr<TLogonBatchFileCreateModel> CreateDialog() override;
};
