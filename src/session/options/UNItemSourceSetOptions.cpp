/*
 * Source set for sessions over many items. A choice object made by the factory lists the chosen
 * items, and the current source options from the base are pointed at one of them at a time.
 * Loading reads the choice, then possibly the current item's own keys, then names the item after
 * the first chosen one. SelectItem points the item at a chosen one by index and reads its
 * structure again. Counting, describing and name lookups all go to the choice.
 */
#include "session/options/UNItemSourceSetOptions.h"

#include "session/UConvertSessionObjectFactory.h"
#include "session/options/USessionIni.h"
#include "session/options/USourceOptions.h"
#include "session/options/USourceSetChoiceOptions.h"

TNItemSourceSetOptions::TNItemSourceSetOptions(const QString &ItemType, const QString &SetType)
    : TSourceSetOptions(ItemType)
    , SetType(SetType)
{
    // The current item is given the same set type as the set.
    FCurrent->SetType = SetType;
    FChoice = TRttiUtil::CastTo<TSourceSetChoiceOptions>(
        CurrentSessionObjectFactory->NewSourceSetChoiceOptions(ItemType));
}

TNItemSourceSetOptions::~TNItemSourceSetOptions() = default;

// Exact, case-sensitive match, so "SetTypeNTo1" and any other value count as not tables-to-tables.
bool TNItemSourceSetOptions::IsNToN() const
{
    return SetType == QLatin1String("SetTypeNToN");
}

void TNItemSourceSetOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    FChoice->SaveToFile(FileName, Section);
    // The current item's keys are written after the choice's keys, in the same section.
    FCurrent->SaveToFile(FileName, Section);
}

void TNItemSourceSetOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    FChoice->LoadFromFile(FileName, Section);
    // Tables-to-tables files without the item's keys would otherwise give every item the
    // empty selection of a file written before items kept their own.
    if (!IsNToN() || FileTextContains(FileName, QStringLiteral("MapColumns=")))
        FCurrent->LoadFromFile(FileName, Section);
    // An empty choice gives an empty item name.
    FCurrent->SetItemName(FChoice->GetFirstItem());
    // A session with no table chosen yet has nothing to read, and must still load.
    if (!FCurrent->GetItemName().isEmpty())
        FCurrent->AfterLoad();
}

bool TNItemSourceSetOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const TNItemSourceSetOptions *>(Other);
    // Two sets are equal only when their set type, their choice and their current item settings
    // all match.
    return other != nullptr && SetType == other->SetType && FChoice->IsSame(other->FChoice.get())
           && FCurrent->IsSame(other->FCurrent.get());
}

QString TNItemSourceSetOptions::GetDebugInfo() const
{
    return FCurrent->GetDebugInfo();
}

void TNItemSourceSetOptions::SelectItem(int Index)
{
    FChoice->ConfigSourceOptions(FCurrent.get(), Index);
    // In tables-to-tables sessions without MapColumns, the column selection is cleared here so
    // that the newly configured item takes all its columns.
    if (IsNToN() && !FCurrent->MapColumns)
        FCurrent->ClearColumnSelection();
    // Runs last, so it works on the newly configured item with its selection already cleared.
    FCurrent->AfterLoad();
}

int TNItemSourceSetOptions::GetItemCount() const
{
    return FChoice->GetItemCount();
}

QString TNItemSourceSetOptions::GetDescription() const
{
    return FChoice->GetDescription();
}

void TNItemSourceSetOptions::SetConvertedItems(const QStringList &List)
{
    FChoice->SetConvertedItems(List);
}

int TNItemSourceSetOptions::IndexOfItem(const QString &Name) const
{
    return FChoice->IndexOfItem(Name);
}

QStringList TNItemSourceSetOptions::GetItems() const
{
    return FChoice->GetItems();
}

QString TNItemSourceSetOptions::GetItemCaption(const QString &Name) const
{
    return FChoice->GetItemCaption(Name);
}
