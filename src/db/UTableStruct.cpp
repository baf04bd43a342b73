/*
 * Keeps the column layout of a reader or writer and turns every "auto detect" date format into a
 * concrete pattern. The date parser is owned here and replaced whenever SetDBType names a database
 * kind, so detection and default formats follow that kind. ResolveAutoDetectDateFormats needs
 * FieldNames and DateFormats set first, and its sample rows in FieldNames column order.
 */
#include "db/UTableStruct.h"

#include "db/UDBObjectFactory.h"
#include "ddl/UFieldTypeUtil.h"
#include "parse/UDateFormatParser.h"
#include "util/Exception.h"

namespace {

// The comparison ignores case, so "Auto Detect" and "AUTO DETECT" both count.
bool IsAutoDetect(const QString &format)
{
    return format.toLower() == QLatin1String("auto detect");
}

} // namespace

// Starts with the generic parser so detection works before any database kind is set.
TTableStruct::TTableStruct() : DateFormatParser(std::make_unique<TDateFormatParser>())
{
}

TTableStruct::~TTableStruct() = default;

void TTableStruct::SetDBType(const QString &kind)
{
    // Assigning the new parser releases the old one, so a pointer taken earlier from
    // GetDateFormatParser no longer points to a live parser.
    DateFormatParser = kind.isEmpty()
                           ? std::make_unique<TDateFormatParser>()
                           : TDBObjectFactory::CreateByRole<TDateFormatParser>(kind, QStringLiteral("DateFormatParser"));
    DBType = kind;
}

void TTableStruct::Clear()
{
    DateFormats.clear();
    NullValues.clear();
    NumberFields.clear();
    AllFieldNames.clear();
    FieldDBTypes.clear();
    FieldTypes.clear();
    FieldNames.clear();
    Schema.clear();
    TableName.clear();
    KeyField.clear();
    ImportMode = QStringLiteral("Replace");
}

void TTableStruct::SetFields(const QStringList &names)
{
    FieldNames = names;
}

StringList TTableStruct::GetFieldTypeNames() const
{
    StringList names;
    for (const QString &field : FieldNames)
        names.addPair(field, dbc::fieldTypeName(FieldTypes.value(field, dbc::ftUnknown)));
    return names;
}

bool TTableStruct::IsDateTimeField(const QString &name) const
{
    const auto found = FieldTypes.constFind(name);
    return found != FieldTypes.constEnd() && IsDateTimeType(*found);
}

bool TTableStruct::HasAutoDetectDateFormat() const
{
    for (int i = 0; i < DateFormats.count(); ++i) {
        if (IsAutoDetect(DateFormats.valueFromIndex(i)))
            return true;
    }
    return false;
}

void TTableStruct::ResolveAutoDetectDateFormats(const QList<QStringList> &rows)
{
    // The width comes from the first row only; later rows are not measured.
    const int columnCount = rows.isEmpty() ? 0 : int(rows.first().size());
    for (int i = 0; i < DateFormats.count(); ++i) {
        if (!IsAutoDetect(DateFormats.valueFromIndex(i)))
            continue;
        const QString name = DateFormats.name(i);
        // An empty source gives nothing to detect from; its rows, if any come later, are read
        // with the default format rather than failing the run.
        if (rows.isEmpty()) {
            DateFormats.setValueFromIndex(i, DateFormatParser->GetDefaultFormat());
            continue;
        }
        const int index = int(FieldNames.indexOf(name));
        // With three source columns (columnCount 3), index 2 is the last one accepted; index 3, or
        // -1 for a name missing from FieldNames, raises.
        if (index < 0 || index > columnCount - 1)
            throw Exception(QStringLiteral("TTableStruct.ReadSourceSample, FieldName: ") + name
                            + QStringLiteral(" FieldIndex: ") + QString::number(index)
                            + QStringLiteral(" > ") + QStringLiteral(" Source Column Count: ")
                            + QString::number(columnCount) + QStringLiteral(" - 1"));
        // The entry is rewritten in place, keeping its position and column name.
        DateFormats.setValueFromIndex(i, DateFormatParser->DetectColumnOrDefault(rows, index));
    }
}
