/*
 * Destination set for tables-to-tables sessions. Storing, loading, comparing, describing and
 * new-item checks all go to a container options object made by the session object factory for the
 * item type. Selecting an item has the container configure the current destination options held by
 * the base.
 */
#include "session/options/UNItemDestSetOptions.h"

#include "session/UConvertSessionObjectFactory.h"
#include "session/options/UDestOptions.h"
#include "session/options/UDestSetContainOptions.h"

// The factory's object is converted with TRttiUtil::CastTo to the container type and owned from
// then on.
TNItemDestSetOptions::TNItemDestSetOptions(const QString &ItemType)
    : TDestSetOptions(ItemType)
    , FContain(TRttiUtil::CastTo<TDestSetContainOptions>(
          CurrentSessionObjectFactory->NewDestSetContainOptions(ItemType)))
{
}

TNItemDestSetOptions::~TNItemDestSetOptions() = default;

void TNItemDestSetOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    FContain->SaveToFile(FileName, Section);
}

void TNItemDestSetOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    FContain->LoadFromFile(FileName, Section);
}

bool TNItemDestSetOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const TNItemDestSetOptions *>(Other);
    // Only the containers are compared, not the current items.
    return other != nullptr && FContain->IsSame(other->FContain.get());
}

void TNItemDestSetOptions::AfterLoad()
{
    // Refreshes the container once its keys have been loaded.
    FContain->Refresh();
}

QString TNItemDestSetOptions::GetDebugInfo() const
{
    // Container info, then the current item's info, separated by CR LF.
    return FContain->GetDebugInfo() + QStringLiteral("\r\n") + FCurrent->GetDebugInfo();
}

void TNItemDestSetOptions::SelectItem(const TReferableItems &Item)
{
    // Configuring ends with the item reading its table's structure.
    FContain->ConfigDestOptions(FCurrent.get(), Item);
}

QString TNItemDestSetOptions::GetDescription() const
{
    return FContain->GetDescription();
}

bool TNItemDestSetOptions::IsNewItem(const QString &Name) const
{
    return FContain->IsNewItem(Name);
}
