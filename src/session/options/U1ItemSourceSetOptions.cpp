/*
 * Passes each save, load, comparison and text call of a one-item source side straight to its
 * current source item. SelectItem ignores the index it gets, and the item count is fixed at one.
 */
#include "session/options/U1ItemSourceSetOptions.h"

#include "session/options/USourceOptions.h"

void T1ItemSourceSetOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    FCurrent->SaveToFile(FileName, Section);
}

void T1ItemSourceSetOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    FCurrent->LoadFromFile(FileName, Section);
    // AfterLoad follows the item's own load, so it works from the values just read.
    FCurrent->AfterLoad();
}

bool T1ItemSourceSetOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const T1ItemSourceSetOptions *>(Other);
    // Null, or a side of another class, never counts as the same; otherwise the two current items
    // decide.
    return other != nullptr && FCurrent->IsSame(other->FCurrent.get());
}

QString T1ItemSourceSetOptions::GetDebugInfo() const
{
    return FCurrent->GetDebugInfo();
}

void T1ItemSourceSetOptions::SelectItem(int) {}

int T1ItemSourceSetOptions::GetItemCount() const
{
    // Fixed at one; SelectItem accepts any index and changes nothing.
    return 1;
}

QString T1ItemSourceSetOptions::GetDescription() const
{
    return FCurrent->GetDescription();
}
