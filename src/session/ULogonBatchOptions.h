// A batch file whose session file also carries the logons of both databases.
#pragma once

#include "session/UBatchOptions.h"

class TDBLogonOption;

// The logons (not owned; either may be absent) are written into the session file's SourceDB
// and TargetDB sections, passwords enciphered; the batch file itself carries no logon data.
class TLogonBatchOptions : public TBatchOptions
{
public:
    TDBLogonOption *SourceLogonOption = nullptr;
    TDBLogonOption *DestLogonOption = nullptr;

    // The logons' own validation first, then the file names.
    bool Validate() override;
    // Saves both logons into the session file, then writes the batch file.
    void CreateBatchFile() override;

    QString GetSourceDBCaption() const;
    QString GetDestDBCaption() const;
    // Each logon as command-line text with its password shown as six asterisks.
    QString GetSourceOptionString() const;
    QString GetDestOptionString() const;
};
