/*
 * Base item map that keeps the session's two set options without owning them, and counts items on
 * the source side, or zero before one is set.
 */
#include "session/options/UItemMapOptions.h"

#include "session/options/USourceSetOptions.h"

void TItemMapOptions::SetSourceSetOptions(TSourceSetOptions *Options)
{
    FSourceSetOptions = Options;
}

void TItemMapOptions::SetDestSetOptions(TDestSetOptions *Options)
{
    FDestSetOptions = Options;
}

int TItemMapOptions::GetItemCount() const
{
    return FSourceSetOptions != nullptr ? FSourceSetOptions->GetItemCount() : 0;
}

void TItemMapOptions::AfterConvertItem() {}
