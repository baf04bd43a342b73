// Loading, saving and closing a wizard's session.
#pragma once

#include <QString>

class TConvertSessionFormMapper;
class TSessionManager;
class TTaskSession;

// Joins a session, the wizard's form mapper and the application's session manager (none owned).
class TConvertSessionSaveLoadAgent
{
public:
    TConvertSessionSaveLoadAgent(TConvertSessionFormMapper &Mapper, TSessionManager &Manager);

    void SetSession(TTaskSession *Session) { FSession = Session; }

    // The session reads FileName, then every page shows the result. Errors pass to the caller.
    void LoadSession(const QString &FileName);
    // The wizard's save button: the pages are validated and saved into the options, then the
    // save dialog runs. True when a file was saved.
    bool SaveSession();
    // The wizard's close query: true when the wizard may close. A changed session is offered for
    // saving; a session whose pages do not validate keeps the wizard open, and so does a save
    // that failed (the error has been shown). Any other error is logged and lets it close.
    bool CanClose();

private:
    TTaskSession &Session() const;

    TConvertSessionFormMapper &FMapper;
    TSessionManager &FManager;
    TTaskSession *FSession = nullptr;
};
