/*
 * Backs the batch-file dialog. SetSessionFile proposes the log and batch names, and the two panel
 * texts come from the options' logon captions. Ok and ScheduleTask both copy the three edits into
 * the options through ValidateEdits before anything is written. Messages, opening the editor and
 * scheduling go through the bound UI callbacks, which raise when unbound rather than being
 * skipped.
 */
#include "session/ULogonBatchFileCreateModel.h"

#include "session/URequiredCallback.h"

namespace {
QString PanelText(const QString &Caption, const QString &Role)
{
    // An empty caption means that side has no logon, so the panel shows nothing rather than the
    // bare role suffix.
    return Caption.isEmpty() ? QString() : Caption + Role;
}
} // namespace

TLogonBatchFileCreateModel::TLogonBatchFileCreateModel(const TBatchFileCreateUI &UI)
    : FUI(UI)
{
}

void TLogonBatchFileCreateModel::SetSessionFile(const QString &FileName)
{
    SessionFile = FileName;
    // Both names are derived from FileName on every call, so setting the session file again
    // overwrites any log or batch name the user typed.
    LogFile = TBatchOptions::ChangeFileExt(FileName, QStringLiteral(".log"));
    BatchFile = TBatchOptions::ChangeFileExt(FileName, TBatchOptions::BatchFileExt());
}

QString TLogonBatchFileCreateModel::GetSourceDBTypeText() const
{
    return PanelText(FOptions.GetSourceDBCaption(), QStringLiteral(" (Source DB)"));
}

QString TLogonBatchFileCreateModel::GetDestDBTypeText() const
{
    return PanelText(FOptions.GetDestDBCaption(), QStringLiteral(" (Target DB)"));
}

void TLogonBatchFileCreateModel::ShowMessage(const QString &Text) const
{
    RequiredCallback(FUI.ShowMessage, QStringLiteral("TLogonBatchFileCreateModel.ShowMessage"))(Text);
}

bool TLogonBatchFileCreateModel::ValidateEdits()
{
    // The edits are copied in before Validate so that validation and the later write both see what
    // the user typed, not earlier values.
    FOptions.SessionFile = SessionFile;
    FOptions.LogFile = LogFile;
    FOptions.BatchFile = BatchFile;
    if (FOptions.Validate())
        return true;
    ShowMessage(FOptions.ErrorMessage);
    return false;
}

bool TLogonBatchFileCreateModel::Ok()
{
    if (!ValidateEdits())
        return false;
    // The file is written only after validation succeeds; if the write raises, the message and the
    // editor are both skipped.
    FOptions.CreateBatchFile();
    ShowMessage(QStringLiteral("File ") + FOptions.BatchFile + QStringLiteral(" Created."));
    RequiredCallback(FUI.OpenInEditor, QStringLiteral("TLogonBatchFileCreateModel.OpenInEditor"))(FOptions.BatchFile);
    return true;
}

bool TLogonBatchFileCreateModel::ScheduleTask()
{
    if (!ValidateEdits())
        return false;
    FOptions.CreateBatchFile();
    RequiredCallback(FUI.ScheduleTask, QStringLiteral("TLogonBatchFileCreateModel.ScheduleTask"))(FOptions.BatchFile);
    return true;
}
