// Runs a saved or prepared session.
#pragma once

#include "util/UObject.h"

class TOutputer;
class TTaskSession;

/// The session to run and the outputer that shows the run (neither owned).
class TSessionExecutor : public TObject
{
public:
    virtual void SetSession(TTaskSession *Session) { FSession = Session; }
    /// True when the run went to its end (items may still have failed).
    virtual bool Execute() = 0;
    virtual void Stop() = 0;

    void SetOutputer(TOutputer *Outputer) { FOutputer = Outputer; }
    /// Set by the command-line runner: no template file is written.
    void SetCmdLine(bool On) { FCmdLine = On; }
    bool IsCmdLine() const { return FCmdLine; }

protected:
    TTaskSession *FSession = nullptr;
    TOutputer *FOutputer = nullptr;
    bool FCmdLine = false;
};
