// The window-mode start with a file: `quillmoor --open FILE`.
#pragma once

#include <QString>

class TConvertSessionObjectFactory;
class TMainForm;

/// What a desktop's "Open With" asks of the window: a session file opens in the wizard of its
/// kind at the summary page, an Access file (.mdb, .accdb) becomes the target database. The
/// request is served in two steps around the main window's own start-up (its logon dialog and
/// launcher): Prepare before the window shows, Finish once no start-up dialog is open.
///
/// A session logs on to both sides from its "SourceDB" and "TargetDB" sections, as an
/// unattended run of it would; where that fails the logon dialog asks, and the session still
/// opens once both sides are connected. Every failure is logged and shown, never dropped.
class TOpenRequest
{
public:
    TOpenRequest(const QString &FileName, TConvertSessionObjectFactory *SessionFactory);

    /// Before the main window shows: logs on from the file and keeps the launcher from showing
    /// over the file the user asked for.
    void Prepare();
    /// Once the window is up: waits for the start-up dialogs to close, then opens the session in
    /// its wizard, or says why it cannot. Form must outlive the request's last turn.
    void Finish(TMainForm &Form);

private:
    enum class TKind { Session, Access, Unknown };

    TKind Kind() const;
    void LogonFromSession();
    void LogonToAccessFile();
    // Finish, once no modal dialog is open.
    void Complete(TMainForm &Form);
    void ShowProblem(TMainForm &Form, const QString &Problem) const;

    QString FFileName;
    TConvertSessionObjectFactory *FSessionFactory;
    // What is wrong with a session file; it is not opened.
    QString FFileProblem;
    // Why Prepare could not log on, shown by Finish when the sides are still not connected.
    QString FLogonProblem;
    bool FLauncherWasShown = true;
};
