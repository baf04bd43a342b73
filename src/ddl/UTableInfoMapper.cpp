#include "ddl/UTableInfoMapper.h"

#include "ddl/UTypeWidener.h"

#include "db/UDBDictionary.h"
#include "db/UTableInfo.h"
#include "log/ULog.h"
#include "util/BoolText.h"
#include "util/Exception.h"

#include <QRegularExpression>

namespace {

const QString ArrowText = QStringLiteral(" => ");

// A text that is one single-quoted SQL literal from end to end.
bool IsQuotedLiteral(const QString &text)
{
    static const QRegularExpression literal(QStringLiteral("^'(?:[^']|'')*'$"));
    return literal.match(text).hasMatch();
}

void LogChange(const QString &prefix, const QString &oldValue, const QString &newValue)
{
    TLog::Global()->Debug(prefix + oldValue + ArrowText + newValue);
}

// A Boolean default as Access and SQLite both read it: "1" for true, "0" for false. Texts such as
// 'true' and 't' are true; so is any number but zero (a default of 1 stays true).
QString BooleanDefault(const QString &value)
{
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (isNumber)
        return number != 0 ? QStringLiteral("1") : QStringLiteral("0");
    return value.contains(QLatin1Char('t'), Qt::CaseInsensitive) ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

TTableInfoMapper::TTableInfoMapper(const TDBDictionary *sourceDictionary)
    : SourceDictionary(sourceDictionary)
{
}

TTableInfoMapper::~TTableInfoMapper() = default;

std::unique_ptr<TTableInfo> TTableInfoMapper::Map(const QString &sourceKind, const QString &sourceSchema,
                                                  const QString &destTable, const QString &destSchema,
                                                  const QString &destKind, const QString &sourceTable)
{
    TLog::Global()->Debug(QStringLiteral("TTableInfoMapper.Map: ") + sourceKind + QLatin1Char(' ') + sourceSchema
                          + QLatin1Char('.') + sourceTable + QStringLiteral(" to ") + destKind + QLatin1Char(' ')
                          + destSchema + QLatin1Char('.') + destTable);
    if (SourceDictionary == nullptr)
        throw Exception(QStringLiteral("TTableInfoMapper.Map: no source dictionary for ") + sourceTable);
    std::unique_ptr<TTableInfo> info = SourceDictionary->GetTableInfo(sourceSchema, sourceTable);
    info->Schema = destSchema;
    info->TableName = destTable;

    FieldTypeMap.SetSourceKind(sourceKind);
    FieldTypeMap.SetDestKind(destKind);
    SourceKindName = FieldTypeMap.SourceKindName();
    DestKindName = FieldTypeMap.DestKindName();
    SourceKind = FieldTypeMap.SourceKind();
    DestKind = FieldTypeMap.DestKind();
    const bool kindsDiffer = SourceKind != DestKind;
    const bool fromSqlite = SourceKind == QLatin1String("sqlite") && SourceDictionary->GetConnection() != nullptr;
    // The rows are read with "SELECT *", which includes generated columns: the table must have them.
    QStringList foreignKeyColumns;
    if (fromSqlite) {
        const TTypeWidener widener(SourceDictionary->GetConnection());
        widener.AddGeneratedColumns(sourceTable, *info);
        foreignKeyColumns = widener.ForeignKeyColumns(sourceTable);
    }

    SimplifyDefaultValues(*info);
    if (kindsDiffer)
        ConvertDefaultValuesBySourceDBType(*info);
    info->FieldTypes = FieldTypeMap.ConvertTypes(info->FieldTypes);
    if (kindsDiffer) {
        ConvertAutoIncrementTypes(*info);
        ConvertDefaultValuesByDestDBType(*info);
    }
    MarkAutoIncrementsAsKeys(*info);
    // A foreign key's columns are indexed by the relationship made of it, and must match the
    // type of the key they refer to, which is a text for a SQLite TEXT key.
    const QStringList indexed = IndexedColumns(*info) + foreignKeyColumns;
    FitIndexedMemosToAccessText(*info, indexed);
    if (fromSqlite && WidenByData && DestKind == QLatin1String("access"))
        TTypeWidener(SourceDictionary->GetConnection()).Widen(sourceTable, *info, indexed);
    return info;
}

QString TTableInfoMapper::SimplifyDefaultValue(const QString &value)
{
    QString result = value.trimmed();
    // Expressions and casts wrap the value ("('abc')", "'x'::text", N'x'); a literal that merely
    // contains such characters ('f(x)', 'a::b', 'JOHN''S') is left whole.
    if (!IsQuotedLiteral(result) && result.contains(QLatin1Char('(')) && result.contains(QLatin1Char(')'))
        && !result.contains(QLatin1String("()"))) {
        const int open = result.indexOf(QLatin1Char('('));
        const int close = result.indexOf(QLatin1Char(')'), open);
        if (close > open)
            result = result.mid(open + 1, close - open - 1);
    }
    // A call without arguments ("now()") is kept whole rather than cut to ")".
    if (!IsQuotedLiteral(result) && result.contains(QLatin1Char('(')) && !result.contains(QLatin1String("()")))
        result = result.mid(result.indexOf(QLatin1Char('(')) + 1);
    if (!IsQuotedLiteral(result) && result.contains(QLatin1String("::")))
        result = result.contains(QLatin1String("seq")) ? QString() : result.left(result.indexOf(QLatin1String("::")));
    if (result.startsWith(QLatin1String("N'")))
        result = result.mid(1);
    if (result.size() >= 2 && result.startsWith(QLatin1Char('\'')) && result.endsWith(QLatin1Char('\''))) {
        result = result.mid(1, result.size() - 2);
        result.replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    return result;
}

void TTableInfoMapper::SimplifyDefaultValues(TTableInfo &info) const
{
    for (int i = info.Defaults.count() - 1; i >= 0; --i) {
        const QString old = info.Defaults.valueFromIndex(i);
        const QString simplified = SimplifyDefaultValue(old);
        if (simplified == old)
            continue;
        LogChange(QStringLiteral("TTableInfoMapper.SimplifyDefaultValue: "), old, simplified);
        info.Defaults.setValueFromIndex(i, simplified);
    }
}

void TTableInfoMapper::ConvertDefaultValuesBySourceDBType(TTableInfo &info) const
{
    if (SourceKind != QLatin1String("sqlite"))
        return;
    for (int i = info.Defaults.count() - 1; i >= 0; --i) {
        const QString column = info.Defaults.name(i);
        const QString old = info.Defaults.valueFromIndex(i);
        if (old.isEmpty() || info.FieldTypes.value(column).trimmed().compare(QLatin1String("boolean"), Qt::CaseInsensitive) != 0)
            continue;
        const QString converted = BooleanDefault(old);
        LogChange(QStringLiteral("TTableInfoMapper.ConvertDefaultValuesBySourceDBType: "), old, converted);
        info.Defaults.setValueFromIndex(i, converted);
    }
}

void TTableInfoMapper::ConvertAutoIncrementTypes(TTableInfo &info) const
{
    for (const QString &column : info.FieldNames) {
        if (TTableInfo::IsTrue(info.AutoIncrements, column)
            && info.FieldTypes.value(column).compare(QLatin1String("numeric(18,0)"), Qt::CaseInsensitive) == 0)
            info.FieldTypes.setValue(column, QStringLiteral("bigint"));
    }
}

void TTableInfoMapper::ConvertDefaultValuesByDestDBType(TTableInfo &info) const
{
    for (int i = info.Defaults.count() - 1; i >= 0; --i) {
        const QString old = info.Defaults.valueFromIndex(i);
        if (old.compare(QLatin1String("null"), Qt::CaseInsensitive) != 0)
            continue;
        const bool integer = info.FieldTypes.value(info.Defaults.name(i)).contains(QLatin1String("int"), Qt::CaseInsensitive);
        const QString converted = integer ? QStringLiteral("0") : QString();
        LogChange(QStringLiteral("TTableInfoMapper.ConvertDefaultValuesByDestDBType: "), old, converted);
        info.Defaults.setValueFromIndex(i, converted);
    }
}

// Access cannot index a Memo column, so a SQLite TEXT key (mapped to a memo) would make the whole
// table impossible to create. Such columns become the longest indexable text instead; a longer
// value is then refused row by row and lands in the bad file rather than losing the table.
QStringList TTableInfoMapper::IndexedColumns(const TTableInfo &info)
{
    QStringList indexed;
    for (int i = 0; i < info.IndexColumns.count(); ++i)
        indexed += info.IndexColumns.valueFromIndex(i).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return indexed;
}

void TTableInfoMapper::FitIndexedMemosToAccessText(TTableInfo &info, const QStringList &indexed) const
{
    if (DestKind != QLatin1String("access"))
        return;
    for (const QString &column : info.FieldNames) {
        const QString type = info.FieldTypes.value(column);
        if (type.compare(QLatin1String("longchar"), Qt::CaseInsensitive) != 0)
            continue;
        if (!TTableInfo::IsTrue(info.PrimaryKeys, column) && !indexed.contains(column, Qt::CaseInsensitive))
            continue;
        info.FieldTypes.setValue(column, QStringLiteral("varchar(255)"));
        LogChange(QStringLiteral("TTableInfoMapper.FitIndexedMemosToAccessText: "), type, QStringLiteral("varchar(255)"));
    }
}

void TTableInfoMapper::MarkAutoIncrementsAsKeys(TTableInfo &info)
{
    for (const QString &column : info.FieldNames) {
        if (TTableInfo::IsTrue(info.AutoIncrements, column))
            info.PrimaryKeys.setValue(column, QStringLiteral("-1"));
    }
}
