/*
 * Forwards saving, loading, comparison, debug text and description of a one-destination session
 * side to its single current item, which the base class creates.
 */
#include "session/options/U1ItemDestSetOptions.h"

#include "session/options/UDestOptions.h"

void T1ItemDestSetOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    FCurrent->SaveToFile(FileName, Section);
}

void T1ItemDestSetOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    FCurrent->LoadFromFile(FileName, Section);
    // AfterLoad follows the item's own load, so it works from the values just read.
    FCurrent->AfterLoad();
}

bool T1ItemDestSetOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const T1ItemDestSetOptions *>(Other);
    // Null, or a side of another class, never counts as the same; otherwise the two current items
    // decide.
    return other != nullptr && FCurrent->IsSame(other->FCurrent.get());
}

QString T1ItemDestSetOptions::GetDebugInfo() const
{
    return FCurrent->GetDebugInfo();
}

void T1ItemDestSetOptions::SelectItem(const TReferableItems &) {}

QString T1ItemDestSetOptions::GetDescription() const
{
    return FCurrent->GetDescription();
}
