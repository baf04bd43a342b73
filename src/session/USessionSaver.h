// The decisions of saving a session from the wizard, kept apart from its dialogs.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class TTaskSession;

// What the save dialog starts with.
struct TSessionSaveRequest
{
    // The session's current file; empty for a new session.
    QString FileName;
    // "Caption(*.ext)|*.ext" of the session's kind.
    QString FileFilter;
    // Extension (without point) given to a name entered without one.
    QString DefaultExt;
    // The text of the dialog's description label.
    QString Description;
};

// What the user accepted in the save dialog.
struct TSessionSaveChoice
{
    // A name checked with TSessionSaver::CheckFileName.
    QString FileName;
    // Accepted with "Save && Make Batch File" rather than "OK".
    bool MakeBatchFile = false;
};

// The questions that saving asks the user; the window binds them to its message boxes and the
// "Save Session" dialog.
struct TSessionSaveUI
{
    // A Yes/No question; true for Yes.
    std::function<bool(const QString &Question)> Confirm;
    // Runs the save dialog; nothing when it was cancelled.
    std::function<std::optional<TSessionSaveChoice>(const TSessionSaveRequest &Request)> ChooseFile;
    // Shows an error that ends the current step.
    std::function<void(const QString &Message)> ShowError;
};

// The outcome of checking a name entered in the save dialog.
struct TSessionFileCheck
{
    // The file the name stands for (see CompleteFileName).
    QString FileName;
    // Why the name cannot be accepted; empty when it can.
    QString Message;

    bool Accepted() const { return Message.isEmpty(); }
};

// One save question or save dialog for one session.
class TSessionSaver
{
public:
    TSessionSaver(TTaskSession &Session, const TSessionSaveUI &UI);

    // Whether the session should be saved now: only a session worth saving that differs from its
    // file is offered, and then the user decides.
    bool AskToSave();
    // "Save changed session now?" with the session's caption; true for Yes.
    bool ConfirmSave();
    // Runs the save dialog and, when a file was accepted, saves the session into it (backup
    // copy, recent list, settings). True when a file was accepted; a failed save raises.
    bool ShowSaveDialog();
    // Whether the accepted dialog asked for a batch file as well.
    bool MakeBatchFile() const { return FMakeBatchFile; }

    // Closing a wizard offers to save only a session with something in it that differs from
    // its file (or has none).
    static bool ShouldAskToSave(const TTaskSession &Session);

    // The file a name entered in the save dialog stands for: a bare name goes into the folder
    // "Quillmoor" of the documents folder (created when missing) with "_" for each space, and a
    // name without extension gets "." + DefaultExt. An empty name gives an empty result.
    static QString CompleteFileName(const QString &Entered, const QString &DefaultExt);

    // The save dialog's check of an entered name: the completed name is accepted when the file
    // exists or can be created (empty) now; an existing file is left as it is.
    static TSessionFileCheck CheckFileName(const QString &Entered, const QString &DefaultExt);

    // "Save Session (" + caption with each line break as two spaces + ")".
    static QString DescriptionCaption(const TTaskSession &Session);

private:
    TTaskSession &FSession;
    const TSessionSaveUI &FUI;
    bool FMakeBatchFile = false;
};
