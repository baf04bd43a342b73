/*
 * Keeps the process-wide default table creator in a file-local pointer that starts null.
 */
#include "session/options/UItemTableCreator.h"

namespace {
TItemTableCreator *DefaultCreator = nullptr;
}

TItemTableCreator *TItemTableCreator::Default()
{
    return DefaultCreator;
}

void TItemTableCreator::SetDefault(TItemTableCreator *Creator)
{
    DefaultCreator = Creator;
}
