/*
 * Tables-to-tables item map that owns the pair list. It hands a pointer to that list to the source
 * and destination column options made by the session factory, so both edit the same pairs. Saving
 * and loading go to the source column first, then to the destination column. The executor's item
 * index counts only included pairs. SelectItem turns that index into a list position, selects the
 * source table by name in the source set, resolves the destination name and selects it on the
 * destination set, then applies the field map. Any table-creation error is carried into a later
 * failure's message.
 */
#include "session/options/UNToNItemMapOptions.h"

#include "log/ULog.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/UConvertTypeOptions.h"
#include "session/options/UDestSetOptions.h"
#include "session/options/UItemMapDestColumnOptions.h"
#include "session/options/UItemMapSourceColumnOptions.h"
#include "session/options/UNItemSourceSetOptions.h"
#include "session/options/USourceOptions.h"
#include "util/Exception.h"

#include <algorithm>
#include <optional>

TNToNItemMapOptions::TNToNItemMapOptions(const TConvertTypeOptions &TypeOptions)
{
    FSourceColumnOptions = TRttiUtil::CastTo<TItemMapSourceColumnOptions>(
        CurrentSessionObjectFactory->NewItemMapSourceColumnOptions(TypeOptions.SourceType));
    FDestColumnOptions = TRttiUtil::CastTo<TItemMapDestColumnOptions>(
        CurrentSessionObjectFactory->NewItemMapDestColumnOptions(TypeOptions.DestType));
    // Both columns must point at FItems before any load, since they read and rebuild it directly.
    FSourceColumnOptions->SetItems(&FItems);
    FDestColumnOptions->SetItems(&FItems);
}

TNToNItemMapOptions::~TNToNItemMapOptions() = default;

void TNToNItemMapOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    FSourceColumnOptions->SaveToFile(FileName, Section);
    FDestColumnOptions->SaveToFile(FileName, Section);
}

void TNToNItemMapOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    FSourceColumnOptions->LoadFromFile(FileName, Section);
    // Order matters: the source column rebuilds every pair with an empty destination, so the
    // destination column must load after it or its names would be wiped.
    FDestColumnOptions->LoadFromFile(FileName, Section);
}

bool TNToNItemMapOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const TNToNItemMapOptions *>(Other);
    // Pairs are compared by value, Include flag included. The source column is skipped because its
    // IsSame always returns true.
    return other != nullptr && FItems == other->FItems
           && FDestColumnOptions->IsSame(other->FDestColumnOptions.get());
}

void TNToNItemMapOptions::SetSourceSetOptions(TSourceSetOptions *Options)
{
    TItemMapOptions::SetSourceSetOptions(Options);
    FSourceColumnOptions->SetSourceSetOptions(Options);
    // The destination column gets the source set too, not only the destination set.
    FDestColumnOptions->SetSourceSetOptions(Options);
}

void TNToNItemMapOptions::SetDestSetOptions(TDestSetOptions *Options)
{
    TItemMapOptions::SetDestSetOptions(Options);
    FDestColumnOptions->SetDestSetOptions(Options);
}

int TNToNItemMapOptions::GetItemCount() const
{
    // For Include flags [true, false, true] this gives 2.
    return static_cast<int>(std::count_if(FItems.cbegin(), FItems.cend(),
                                          [](const TItemMapItem &item) { return item.Include; }));
}

int TNToNItemMapOptions::GetOriginIndex(int Index) const
{
    // For flags [true, false, true], Index 1 skips position 1 and returns position 2.
    int included = 0;
    for (int position = 0; position < FItems.count(); ++position) {
        if (!FItems.at(position).Include)
            continue;
        if (included == Index)
            return position;
        ++included;
    }
    // Reached when Index is negative or not below the included count; for example, Index 2 with
    // two included pairs.
    throw Exception(QStringLiteral("TNToNItemMapOptions.GetOriginIndex(") + QString::number(Index)
                    + QLatin1Char(')'));
}

void TNToNItemMapOptions::SetDestName(int Index, const QString &Name)
{
    // Index is a position in the whole list, like GetOriginIndex's result, not an included-pair
    // index.
    FItems[Index].DestName = Name;
}

void TNToNItemMapOptions::SelectItem(int Index)
{
    const int position = GetOriginIndex(Index);
    const QString sourceName = FItems.at(position).SourceName;
    // The destination column is asked by list position, not by included index.
    QString destName = FDestColumnOptions->GetDestName(position);

    // The source set must be TNItemSourceSetOptions, since items are looked up by name in its
    // choice.
    auto *sourceSet = TRttiUtil::CastTo<TNItemSourceSetOptions>(static_cast<TObject *>(FSourceSetOptions));
    const int sourceIndex = sourceSet->IndexOfItem(sourceName);
    // Source names are matched exactly against the chosen items.
    if (sourceIndex < 0) {
        // A failed item is named by the current source; left alone it would still name the
        // previous item.
        sourceSet->GetCurrent()->SetItemName(sourceName);
        throw Exception(QStringLiteral("TNToNItemMapOptions.SelectItem: the source table ")
                        + sourceName + QStringLiteral(" is not among the chosen tables."));
    }
    sourceSet->SelectItem(sourceIndex);

    // A "To Be Created" destination takes the source item's caption as its table name.
    if (TItemMapItem::IsToBeCreated(destName))
        destName = sourceSet->GetItemCaption(sourceName);
    std::optional<QString> createError;
    try {
        // The base returns the name unchanged; a derived column may return another name.
        destName = FDestColumnOptions->ResolveDestName(destName);
    } catch (const Exception &e) {
        // The item goes on with the name as it was; writing into a missing table then fails
        // that item on its own.
        TLog::Global()->Error(e.message());
        createError = e.message();
    }

    try {
        // The destination is chosen by the source item's type and the resolved name.
        FDestSetOptions->SelectItem({sourceSet->GetItemType(), destName});
        FDestColumnOptions->ApplyFieldsMap(sourceName);
    } catch (Exception &e) {
        // The Global log is not shown by a command-line run: without its cause the user would
        // only learn that the table is missing.
        if (createError)
            e.setMessage(e.message() + QStringLiteral(" (creating table ") + destName
                         + QStringLiteral(" failed: ") + *createError + QLatin1Char(')'));
        // Rethrows the same exception object, now with the extended message.
        throw;
    }
}

void TNToNItemMapOptions::AfterConvertItem()
{
    FDestColumnOptions->AfterItem();
}
