/*
 * Connects a status's five event handlers to this outputer's Do operations.
 */
#include "engine/UConvertOutputer.h"

#include "engine/UConvertStatus.h"

void TConvertOutputer::Attach()
{
    // SetStatus must come first; calling Attach again replaces the handlers.
    FStatus->OnError = [this](TConvertStatus &) { DoError(); };
    FStatus->OnMessage = [this](TConvertStatus &) { DoMessage(); };
    FStatus->OnStart = [this](TConvertStatus &) { DoStart(); };
    FStatus->OnEnd = [this](TConvertStatus &) { DoEnd(); };
    FStatus->OnProgress = [this](TConvertStatus &) { DoProgress(); };
}
