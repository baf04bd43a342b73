/*
 * Keeps a destination item's mapped fields as a list of names. Date formats, NULLIF texts and
 * marks are looked up by field name. The index-based getters turn a position into a name first, so
 * fields that share a name also share those settings. A date format is stored through AddField
 * only when the date matcher accepts the field, and through AddLoadedField in every case.
 */
#include "session/options/UDestOptions.h"

#include "parse/UDateFormatMatcher.h"

TDestOptions::TDestOptions() = default;
TDestOptions::~TDestOptions() = default;

bool TDestOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const TDestOptions *>(Other);
    // Marks are not compared, so a change to a mark alone does not count as a change.
    return other != nullptr && FFieldNames == other->FFieldNames
           && FDateFormats == other->FDateFormats && FNullIfs == other->FNullIfs;
}

bool TDestOptions::WritesData() const
{
    return true;
}

void TDestOptions::ClearFields()
{
    FFieldNames.clear();
    FDateFormats.clear();
    FNullIfs.clear();
    FMarkedFields.clear();
}

void TDestOptions::AddField(const TDestItemInfo &Info)
{
    AddFieldWith(Info, AcceptsDateFormat(Info.FieldName));
}

void TDestOptions::AddLoadedField(const TDestItemInfo &Info)
{
    AddFieldWith(Info, true);
}

void TDestOptions::AddFieldWith(const TDestItemInfo &Info, bool KeepDateFormat)
{
    FFieldNames.append(Info.FieldName);
    // Empty texts are not stored, so a getter gives an empty text for them, just as for a field
    // that never had one.
    if (KeepDateFormat && !Info.DateFormat.isEmpty())
        FDateFormats.setValue(Info.FieldName, Info.DateFormat);
    if (!Info.NullIf.isEmpty())
        FNullIfs.setValue(Info.FieldName, Info.NullIf);
    if (Info.Marked)
        FMarkedFields.append(Info.FieldName);
}

bool TDestOptions::AcceptsDateFormat(const QString &Field) const
{
    return FDateFormatMatcher != nullptr && FDateFormatMatcher->IsDateField(Field);
}

QString TDestOptions::GetFieldName(int Index) const
{
    // An index out of range gives an empty name rather than failing, and the getters below then
    // look up that empty name.
    return FFieldNames.value(Index);
}

QString TDestOptions::GetDateFormat(int Index) const
{
    return FDateFormats.value(GetFieldName(Index));
}

QString TDestOptions::GetNullIf(int Index) const
{
    return FNullIfs.value(GetFieldName(Index));
}

bool TDestOptions::IsMarked(int Index) const
{
    return FMarkedFields.contains(GetFieldName(Index));
}

int TDestOptions::GetWrittenFieldCount() const
{
    return GetFieldCount();
}

int TDestOptions::GetFieldCount() const
{
    return static_cast<int>(FFieldNames.count());
}
