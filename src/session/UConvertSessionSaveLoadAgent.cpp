/*
 * Carries a wizard's session between its file, its pages and the session manager. Loading has the
 * session read the file before the mapper shows it on the pages. Saving and closing first write
 * the pages into the session through the mapper, then hand the session to the manager. SetSession
 * must come before any of these, or Session raises.
 */
#include "session/UConvertSessionSaveLoadAgent.h"

#include "log/ULog.h"
#include "session/UConvertSessionFormMapper.h"
#include "session/URequiredCallback.h"
#include "session/USessionManager.h"
#include "session/UTaskSession.h"
#include "util/Exception.h"

TConvertSessionSaveLoadAgent::TConvertSessionSaveLoadAgent(TConvertSessionFormMapper &Mapper,
                                                           TSessionManager &Manager)
    : FMapper(Mapper), FManager(Manager)
{
}

TTaskSession &TConvertSessionSaveLoadAgent::Session() const
{
    // Every operation goes through here, so a missing SetSession surfaces as a raised error with a
    // fixed message.
    if (FSession == nullptr)
        throw Exception(QStringLiteral("TConvertSessionSaveLoadAgent Error: no session"));
    return *FSession;
}

void TConvertSessionSaveLoadAgent::LoadSession(const QString &FileName)
{
    Session().LoadFromFile(FileName);
    // The mapper fills the pages only after the session has read the file, so the pages show the
    // loaded values.
    FMapper.LoadAll();
}

bool TConvertSessionSaveLoadAgent::SaveSession()
{
    // A failed validation returns false before anything is saved and before the save dialog opens.
    if (!FMapper.ValidateAll())
        return false;
    FMapper.SaveAll();
    return FManager.SaveSessionAs(Session());
}

bool TConvertSessionSaveLoadAgent::CanClose()
{
    try {
        // Pages are saved first so AskToSave sees their current state; when AskToSave returns
        // false the wizard closes at once, without validation.
        FMapper.SaveAll();
        if (!FManager.AskToSave(Session()))
            return true;
        if (!FMapper.ValidateAll())
            return false;
    } catch (const std::exception &error) {
        // A wizard whose pages cannot be read must still be closable.
        TLog::Global()->Error(QStringLiteral("TConvertSessionSaveLoadAgent.CanClose, ") + QString::fromUtf8(error.what()));
        return true;
    }
    try {
        FManager.SaveSessionAs(Session());
        return true;
    } catch (const std::exception &error) {
        // The user asked for the session to be kept: closing now would lose it without a word.
        const QString message = QString::fromUtf8(error.what());
        TLog::Global()->Error(QStringLiteral("TConvertSessionSaveLoadAgent.CanClose, ") + message);
        // Besides the log, the error goes to the manager's ShowError callback, because the wizard
        // stays open and the user must see why.
        RequiredCallback(FManager.UI.ShowError, QStringLiteral("TSessionManager.ShowError"))(message);
        return false;
    }
}
