// What the "Create Batch File" dialog shows and decides, without the dialog.
#pragma once

#include "session/ULogonBatchOptions.h"

#include <QString>

#include <functional>

class TLogonBatchFileCreateModel;

// What the batch-file dialog needs of the window; bound once by the window.
struct TBatchFileCreateUI
{
    // Shows the dialog for Model modally; its buttons call Model's Ok and ScheduleTask. Returns
    // the dialog's result.
    std::function<bool(TLogonBatchFileCreateModel &Model)> ShowDialog;
    // A message box with Text.
    std::function<void(const QString &Text)> ShowMessage;
    // Opens the written batch file in a text editor (to read it, never to run it).
    std::function<void(const QString &FileName)> OpenInEditor;
    // Shows the task list ("Task Scheduler") modally with BatchFile proposed for a new task.
    std::function<void(const QString &BatchFile)> ScheduleTask;
};

// The dialog's state: the three file edits, the two database panels and the decisions of its
// buttons. Owns the batch options; the logons in them are not owned.
class TLogonBatchFileCreateModel
{
public:
    explicit TLogonBatchFileCreateModel(const TBatchFileCreateUI &UI);

    // The values of the three file edits.
    QString SessionFile;
    QString LogFile;
    QString BatchFile;

    TLogonBatchOptions &GetOptions() { return FOptions; }

    // Takes the session file and proposes the log and batch files beside it, with its extension
    // replaced by ".log" and by the batch file extension.
    void SetSessionFile(const QString &FileName);

    // "<kind> (Source DB)" / "<kind> (Target DB)"; empty without that logon.
    QString GetSourceDBTypeText() const;
    QString GetDestDBTypeText() const;
    // Each logon as command-line text, password masked.
    QString GetSourceOptionString() const { return FOptions.GetSourceOptionString(); }
    QString GetDestOptionString() const { return FOptions.GetDestOptionString(); }

    // "OK": when the edits validate, writes the logons and the batch file, reports
    // "File <batch file> Created.", opens the batch file and gives true; otherwise shows why and
    // gives false. The dialog closes in both cases. A file that cannot be written raises.
    bool Ok();
    // "Create && Schedule Task": when the edits validate, writes the files and opens the task
    // list for the batch file, giving true; otherwise shows why and gives false.
    bool ScheduleTask();

private:
    void ShowMessage(const QString &Text) const;
    // Copies the edits into the options and validates them; shows the reason of a failure.
    bool ValidateEdits();

    const TBatchFileCreateUI &FUI;
    TLogonBatchOptions FOptions;
};
