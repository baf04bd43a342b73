// Base of the execute controller: runs the session on the run page.
#pragma once

#include "ui/wizard/UDataConvertController.h"

// Gets the whole session (TConvertSession) through SetOptions.
class TSessionExecuteController : public TDataConvertController
{
public:
    // Checks both connections and runs the session; true when it ran.
    virtual bool Run() = 0;
    // Asks a running session to stop after the current row.
    virtual void Stop() = 0;
};
