/*
 * Wraps TSessionSaver for the application. Each call builds a fresh saver around the session and
 * the bound UI, and after a save through the batch button the file is handed to the batch-file
 * creator.
 */
#include "session/USessionManager.h"

#include "session/UBatchFileCreator.h"
#include "session/UTaskSession.h"

#include <QFileInfo>

TSessionManager::TSessionManager(TBatchFileCreator *BatchFileCreator)
    : FBatchFileCreator(BatchFileCreator)
{
}

bool TSessionManager::AskToSave(TTaskSession &Session)
{
    return TSessionSaver(Session, UI).AskToSave();
}

bool TSessionManager::SaveSessionAs(TTaskSession &Session)
{
    TSessionSaver saver(Session, UI);
    if (!saver.ShowSaveDialog())
        return false;
    const QString file = Session.GetFileName();
    // The batch dialog opens only for a file that exists after the save. Without a creator the
    // dialog is skipped, but the result still reports whether the file exists.
    const bool exists = QFileInfo::exists(file);
    if (exists && saver.MakeBatchFile() && FBatchFileCreator != nullptr)
        FBatchFileCreator->ExecuteFor(file);
    return exists;
}
