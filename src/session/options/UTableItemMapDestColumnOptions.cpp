/*
 * Pairs source tables with destination tables and keeps each source table's column mapping as
 * text. A run calls ResolveDestName for a pair first; it may create the missing destination table
 * and records that in FNewTable. ApplyFieldsMap then reads that flag and either maps every field
 * of the new table and stores the mapping, applies the stored mapping, or pairs columns and fields
 * by name. AfterItem resets the table creator between items. Loading checks every flag before it
 * replaces any pair.
 */
#include "session/options/UTableItemMapDestColumnOptions.h"

#include "app/UMyIniFile.h"
#include "session/options/UDestOptions.h"
#include "session/options/UDestSetContainOptions.h"
#include "session/options/UFieldsMapStringTranslator.h"
#include "session/options/UItemTableCreator.h"
#include "session/options/UNItemDestSetOptions.h"
#include "session/options/USchemaContainOptions.h"
#include "session/options/USourceOptions.h"
#include "session/options/USourceSetOptions.h"
#include "util/BoolText.h"
#include "util/Exception.h"

namespace {
// The oldest files wrote "#" where later ones write ";".
QString WithOldSeparators(const QString &Text)
{
    // Only a text with no ";" at all is converted, so "-1#A#B" becomes "-1;A;B", while a "#" in a
    // text that has ";" stays as it is.
    QString text = Text;
    if (!text.contains(QLatin1Char(';')))
        text.replace(QLatin1Char('#'), QLatin1Char(';'));
    return text;
}

// A flag that reads neither as true nor as false would leave a table or a column out without a
// word.
bool IsFlag(const QString &Text)
{
    // A readable text gives the same result with either default; an unreadable one gives false
    // under one default and true under the other. Example: "-1" passes, "x" fails.
    return StrToBoolDef(Text, false) == StrToBoolDef(Text, true);
}

// Whether every entry of a fields map ("flag;column;field;date format;mark", joined by "|") has
// readable flags; an empty mark is no mark.
bool HasReadableFlags(const QString &FieldsMap)
{
    // Each non-empty entry splits into at least one part, so part 0 always exists; value(4) is
    // empty when there are fewer than five parts.
    for (const QString &entry : FieldsMap.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(';'));
        if (!IsFlag(parts.at(0)) || (!parts.value(4).trimmed().isEmpty() && !IsFlag(parts.value(4))))
            return false;
    }
    return true;
}
} // namespace

TTableItemMapDestColumnOptions::TTableItemMapDestColumnOptions()
    : FTableCreator(TItemTableCreator::Default())
{
}

QList<TItemMapItem> TTableItemMapDestColumnOptions::ParseTableMaps(const QString &Text)
{
    QList<TItemMapItem> items;
    // An unreadable flag becomes false and missing parts become empty names. Example:
    // "-1;CUST;CUSTOMER" gives an included pair from CUST to CUSTOMER.
    for (const QString &entry : WithOldSeparators(Text).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(';'));
        items.append({StrToBoolDef(parts.at(0), false), parts.value(1), parts.value(2)});
    }
    return items;
}

void TTableItemMapDestColumnOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    QStringList entries;
    // Only the pairs held now are written, which after a load are the included ones.
    for (const TItemMapItem &item : *FItems)
        entries.append(BoolToStr(item.Include) + QLatin1Char(';') + item.SourceName
                       + QLatin1Char(';') + item.DestName);
    TMyIniFile ini(FileName);
    ini.WriteString(Section, QStringLiteral("TableMaps"), entries.join(QLatin1Char('|')));
    ini.WriteString(Section, QStringLiteral("FieldsMaps"), FFieldsMaps.commaText());
}

void TTableItemMapDestColumnOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    const TMyIniFile ini(FileName);
    const QString maps = ini.ReadString(Section, QStringLiteral("TableMaps"), QString());
    // A missing or empty TableMaps keeps the current pairs.
    if (!maps.isEmpty()) {
        // Every entry is checked before FItems is cleared, so a bad value raises and leaves the
        // pairs unchanged.
        for (const QString &entry : WithOldSeparators(maps).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            if (!IsFlag(entry.section(QLatin1Char(';'), 0, 0)))
                throw ini.InvalidValue(Section, QStringLiteral("TableMaps"), maps,
                                       QStringLiteral("a list of tables (flag;source;destination, joined by \"|\")"));
        }
        // Pairs with a false flag are dropped, so saving again writes only included pairs.
        FItems->clear();
        for (const TItemMapItem &item : ParseTableMaps(maps)) {
            if (item.Include)
                FItems->append(item);
        }
    }
    // Fields map texts hold no commas or quotes of their own, so quotes are only comma-text
    // quoting and every comma separates entries.
    const QString storedFields = ini.ReadString(Section, QStringLiteral("FieldsMaps"), QString());
    QString fields = WithOldSeparators(storedFields);
    fields.remove(QLatin1Char('"'));
    // Always cleared, so a file without FieldsMaps leaves no mapping from before.
    FFieldsMaps.clear();
    for (const QString &entry : fields.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // The map is the text after the first "="; an entry without "=" has an empty map, which
        // passes the check.
        if (!HasReadableFlags(entry.section(QLatin1Char('='), 1)))
            throw ini.InvalidValue(Section, QStringLiteral("FieldsMaps"), storedFields,
                                   QStringLiteral("a list of column maps (table=flag;column;field;date format;mark, "
                                                  "joined by \"|\")"));
        FFieldsMaps.add(entry);
    }
}

bool TTableItemMapDestColumnOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const TTableItemMapDestColumnOptions *>(Other);
    // Compares only the field maps; the table pairs play no part.
    return other != nullptr && FFieldsMaps == other->FFieldsMaps;
}

QString TTableItemMapDestColumnOptions::GetDestName(int Index) const
{
    // Index must be a valid position in the held pairs.
    return FItems->at(Index).DestName;
}

QString TTableItemMapDestColumnOptions::ResolveDestName(const QString &Name)
{
    // Reset on each call, so the flag describes only this name when ApplyFieldsMap runs next.
    FNewTable = false;
    auto *destSet = dynamic_cast<TNItemDestSetOptions *>(FDestSetOptions);
    // Only a destination set of this kind can create tables; any other set gets Name back
    // unchanged.
    if (destSet == nullptr)
        return Name;
    TDestSetContainOptions *contain = destSet->GetContain();
    // Refreshed so that the container sees the tables as they are now before it decides whether
    // Name is new.
    contain->Refresh();
    if (!contain->IsNewItem(contain->MakeItemName(Name)))
        return Name;
    FNewTable = true;
    // The flag is already set when this raises.
    if (FTableCreator == nullptr)
        throw Exception(QStringLiteral("TTableItemMapDestColumnOptions.ResolveDestName: no table creator for ")
                        + Name);
    auto *schemaContain = dynamic_cast<TSchemaContainOptions *>(contain);
    // Only a container that holds a schema gives one; otherwise the table is created with an empty
    // schema.
    const QString schema = schemaContain != nullptr ? schemaContain->GetSchema() : QString();
    const QString created = FTableCreator->CreateTable(FSourceSetOptions->GetCurrent(), schema,
                                                       contain->MakeItemName(Name));
    // Refreshed again so that later calls see the created table as existing.
    contain->Refresh();
    return created;
}

void TTableItemMapDestColumnOptions::ApplyFieldsMap(const QString &SourceName)
{
    TSourceOptions *source = FSourceSetOptions->GetCurrent();
    TDestOptions *dest = FDestSetOptions->GetCurrent();
    // Set by the latest ResolveDestName. The new table's full mapping is stored under the source
    // name, so a later lookup for that source finds a stored map.
    if (FNewTable) {
        source->SelectAllColumns();
        dest->ClearFields();
        dest->MapAllFields();
        FFieldsMaps.setValue(SourceName, TFieldsMapStringTranslator::ToText(*source, *dest));
    } else if (FFieldsMaps.indexOfName(SourceName) >= 0) {
        TFieldsMapStringTranslator::FromText(FFieldsMaps.value(SourceName), *source, *dest);
    } else {
        // Without a stored mapping the item would convert no column at all; columns and fields
        // of the same name are what the user expects to be paired.
        MapSameNames(*source, *dest);
    }
    // The destination's structure follows its mapped fields.
    dest->AfterLoad();
}

void TTableItemMapDestColumnOptions::MapSameNames(TSourceOptions &Source, TDestOptions &Dest)
{
    Source.ClearColumnSelection();
    Dest.ClearFields();
    const QStringList fields = Dest.GetTableFieldNames();
    const QStringList &columns = Source.GetColumnNames();
    for (int column = 0; column < columns.count(); ++column) {
        for (const QString &field : fields) {
            // Matching ignores case, and each column takes the first matching field in table
            // order. Example: columns Id, Name, Note and fields ID, NAME select columns 0 and 1
            // and add ID and NAME.
            if (field.compare(columns.at(column), Qt::CaseInsensitive) == 0) {
                Source.SelectColumn(column);
                Dest.AddField({field, QStringLiteral("auto detect"), QString(), false});
                break;
            }
        }
    }
    // An empty selection means every column to the run, which would pair columns and fields by
    // position, the very thing matching by name avoids.
    if (Source.GetSelectedColumns().isEmpty())
        throw Exception(QStringLiteral("No column of \"") + Source.GetItemName() + QStringLiteral("\" has a field of the same name in \"")
                        + Dest.GetItemName() + QStringLiteral("\", and the session maps none of its columns"));
}

void TTableItemMapDestColumnOptions::AfterItem()
{
    // Runs after each item, so whatever the creator holds for one item does not carry over to the
    // next.
    if (FTableCreator != nullptr)
        FTableCreator->Reset();
}
