/*
 * Similar-tables item map with nothing to store, and it always compares equal to another.
 * Selecting an item forwards to the source set, then flags the current destination as shared and
 * marks whether it is first or last.
 */
#include "session/options/UNTo1ItemMapOptions.h"

#include "session/options/UDestOptions.h"
#include "session/options/UDestSetOptions.h"
#include "session/options/USourceSetOptions.h"

void TNTo1ItemMapOptions::SaveToFile(const QString &, const QString &) const {}

void TNTo1ItemMapOptions::LoadFromFile(const QString &, const QString &) {}

bool TNTo1ItemMapOptions::IsSame(const TDataConvertModel *) const
{
    return true;
}

void TNTo1ItemMapOptions::SelectItem(int Index)
{
    FSourceSetOptions->SelectItem(Index);
    TDestOptions *dest = FDestSetOptions->GetCurrent();
    dest->SharedTarget = true;
    dest->IsFirstItem = Index == 0;
    // With three items, index 2 is last because 2 + 1 == 3. With one item, index 0 is both first
    // and last.
    dest->IsLastItem = Index + 1 == GetItemCount();
}
