// Saving sessions from any wizard of the application.
#pragma once

#include "session/USessionSaver.h"

class TBatchFileCreator;
class TTaskSession;

// One per application. The window binds UI before the first wizard opens.
class TSessionManager
{
public:
    // BatchFileCreator (not owned) makes the batch file after "Save && Make Batch File".
    explicit TSessionManager(TBatchFileCreator *BatchFileCreator);

    TSessionSaveUI UI;

    // Whether Session is to be saved now: a session worth saving that differs from its file,
    // confirmed by the user.
    bool AskToSave(TTaskSession &Session);
    // The save dialog; an accepted file is saved (backup, recent list, settings) and, when the
    // batch button accepted it, the batch-file dialog opens for it. True when a file was
    // accepted and exists now. A failed save raises.
    bool SaveSessionAs(TTaskSession &Session);

private:
    TBatchFileCreator *FBatchFileCreator;
};
