// Runs one session file unattended.
#pragma once

#include "util/UObject.h"

class TConvertSessionObjectFactory;
class TDBConvertObjectFactory;
class TDBObjectFactory;

/// Loads a session file, runs it with a log outputer on the run's log file and frees both.
class TConvertSessionCmdHandler : public TObject
{
public:
    explicit TConvertSessionCmdHandler(TConvertSessionObjectFactory *Factory) : FFactory(Factory) {}

    /// The factories of the two sides that the items read and write through (not owned).
    void SetConvertObjectFactories(TDBConvertObjectFactory *Source, TDBConvertObjectFactory *Dest)
    {
        FSourceConvertFactory = Source;
        FDestConvertFactory = Dest;
    }
    /// The logged-on sides of the run (not owned), for the tables the session has created.
    void SetDBObjectFactories(TDBObjectFactory *Source, TDBObjectFactory *Dest)
    {
        FSourceDBFactory = Source;
        FDestDBFactory = Dest;
    }
    /// The run's log goes to standard error (its log file cannot be written).
    void SetLogToStdErr(bool On) { FLogToStdErr = On; }
    /// True when the executor ran to its end and no item failed (rows rejected within the
    /// errors the session allows do not fail it). Without a log file (and not logging to
    /// standard error) a failed run's lines are written to standard error. Raises "invalid session file: " + the file + ": " +
    /// what is wrong, for a file that is no session of this program.
    bool Run(const QString &SessionFile, const QString &LogFile);

private:
    TConvertSessionObjectFactory *FFactory;
    TDBConvertObjectFactory *FSourceConvertFactory = nullptr;
    TDBConvertObjectFactory *FDestConvertFactory = nullptr;
    TDBObjectFactory *FSourceDBFactory = nullptr;
    TDBObjectFactory *FDestDBFactory = nullptr;
    bool FLogToStdErr = false;
};
