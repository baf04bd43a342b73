/*
 * Adds the two database logons to batch options. Each step handles the source side, then the
 * target side, then defers to the base class. An absent logon is skipped everywhere and reads as
 * empty text.
 */
#include "session/ULogonBatchOptions.h"

#include "db/UDBLogonOption.h"

namespace {
QString CaptionOf(const TDBLogonOption *Option)
{
    return Option != nullptr ? Option->GetDBTypeCaption() : QString();
}

QString MaskedOptionsOf(const TDBLogonOption *Option)
{
    // The masked text is what the dialog shows; the logon itself is only read here.
    return Option != nullptr ? TLogonOption::MaskPassword(Option->GetCommandLineOptions()) : QString();
}
} // namespace

bool TLogonBatchOptions::Validate()
{
    // The first failing logon wins: its message is copied, and neither the other logon nor the
    // base file-name checks run.
    for (TDBLogonOption *option : {SourceLogonOption, DestLogonOption}) {
        if (option != nullptr && !option->Validate()) {
            ErrorMessage = option->ErrorMessage;
            return false;
        }
    }
    return TBatchOptions::Validate();
}

void TLogonBatchOptions::CreateBatchFile()
{
    // Both logons go into the session file under their own sections before the base class writes
    // the batch file.
    if (SourceLogonOption != nullptr)
        SourceLogonOption->SaveToIni(SessionFile, QStringLiteral("SourceDB"));
    if (DestLogonOption != nullptr)
        DestLogonOption->SaveToIni(SessionFile, QStringLiteral("TargetDB"));
    TBatchOptions::CreateBatchFile();
}

QString TLogonBatchOptions::GetSourceDBCaption() const
{
    return CaptionOf(SourceLogonOption);
}

QString TLogonBatchOptions::GetDestDBCaption() const
{
    return CaptionOf(DestLogonOption);
}

QString TLogonBatchOptions::GetSourceOptionString() const
{
    return MaskedOptionsOf(SourceLogonOption);
}

QString TLogonBatchOptions::GetDestOptionString() const
{
    return MaskedOptionsOf(DestLogonOption);
}
