/*
 * Answers questions about a database's structure through the dbc metadata interface and a dialect
 * helper for each kind. SetConnection must run first: it stores the connection, which every
 * metadata query and probe uses, and creates the helper behind QualifiedName and CanCountRecords.
 * GetTableInfo fills one TTableInfo by reading the metadata kinds "Columns" and "Indexes" in turn.
 * FillConstraints adds nothing in the base. TypeText turns a "Columns" row's DATA_TYPE,
 * DATA_LENGTH, DATA_PRECISION and DATA_SCALE into the type text that callers see.
 */
#include "db/UDBDictionary.h"

#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "db/UTableInfo.h"
#include "log/ULog.h"
#include "platform/dbc/Connection.h"
#include "platform/dbc/MetaData.h"
#include "platform/dbc/Query.h"
#include "util/BoolText.h"
#include "util/Exception.h"

namespace {

QString Text(dbc::DataSet &rows, const char *column)
{
    return rows.fieldByName(QLatin1String(column)).asString();
}

// Exact, case-sensitive comparison; TypeText passes the lower-cased type so that the lists can
// stay lower case.
bool IsOneOf(const QString &text, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (text == QLatin1String(name))
            return true;
    }
    return false;
}

// The type text of a "Columns" row. Lengths of -1 mean "no limit"; the table description shows
// them as "MAX" while the plain type list keeps the number. A precision or length of 0 means
// none was declared (SQLite's "decimal", "varchar"): "decimal(0,0)" or "varchar(0)" would
// describe a column that holds nothing, so the type stays alone.
QString TypeText(dbc::DataSet &rows, bool forTableInfo)
{
    const QString type = Text(rows, "DATA_TYPE");
    const QString lower = type.toLower();
    // Example: DATA_TYPE "Decimal" with precision 10 and scale 2 gives "Decimal(10,2)"; the type
    // keeps its case as the database reports it.
    if (IsOneOf(lower, {"decimal", "numeric"})) {
        const QString precision = Text(rows, "DATA_PRECISION");
        if (precision.isEmpty() || precision == QLatin1String("0"))
            return type;
        return type + QLatin1Char('(') + precision + QLatin1Char(',') + Text(rows, "DATA_SCALE")
               + QLatin1Char(')');
    }
    const QString length = Text(rows, "DATA_LENGTH");
    if (length.isEmpty() || length == QLatin1String("0"))
        return type;
    // Example: nvarchar with length -1 gives "nvarchar(MAX)" here but "nvarchar(-1)" in the plain
    // list.
    if (forTableInfo) {
        if (IsOneOf(lower, {"varchar", "nvarchar", "varchar2", "nvarchar2", "vargraphic", "varbinary"}))
            return type + QLatin1Char('(')
                   + (length == QLatin1String("-1") ? QStringLiteral("MAX") : length) + QLatin1Char(')');
        if (IsOneOf(lower, {"char", "nchar"}))
            return type + QLatin1Char('(') + length + QLatin1Char(')');
        return type;
    }
    // The plain list adds a length to these six types only, so varchar2 and nvarchar2 stay bare
    // here although table info gives them one.
    if (IsOneOf(lower, {"varchar", "nvarchar", "char", "nchar", "vargraphic", "varbinary"}))
        return type + QLatin1Char('(') + length + QLatin1Char(')');
    return type;
}

} // namespace

TDBDictionary::TDBDictionary() = default;

TDBDictionary::~TDBDictionary() = default;

void TDBDictionary::SetConnection(dbc::Connection *connection)
{
    Connection = connection;
    // Creates a new helper for the provider on every call; the unique_ptr destroys the previous
    // helper.
    Helper = TDBObjectFactory::CreateDBHelper(connection->providerName());
}

QString TDBDictionary::GetProviderName() const
{
    return Connection->providerName();
}

bool TDBDictionary::SupportsSchemas() const
{
    const QString provider = GetProviderName().toLower();
    // The provider name is lower-cased first, so "SQLite" and "sqlite" both answer false.
    return provider != QLatin1String("access") && provider != QLatin1String("sqlite")
           && provider != QLatin1String("dbf");
}

QString TDBDictionary::GetDatabaseName() const
{
    return Connection->database();
}

QString TDBDictionary::QualifiedName(const QString &schema, const QString &table) const
{
    return Helper->QualifiedName(schema, table);
}

QString TDBDictionary::GetSelectAllSql(const QString &schema, const QString &table) const
{
    return QStringLiteral("select * from ") + QualifiedName(schema, table);
}

QString TDBDictionary::GetCountSql(const QString &schema, const QString &table) const
{
    return QStringLiteral("select count(1) from ") + QualifiedName(schema, table);
}

QString TDBDictionary::GetDropTableSql(const QString &schema, const QString &table) const
{
    return QStringLiteral("drop table ") + QualifiedName(schema, table);
}

// The base returns the name unchanged; OpenTableMetaData passes schema and table through this
// before using them as restrictions.
QString TDBDictionary::NormalizeName(const QString &name) const
{
    return name;
}

bool TDBDictionary::CanCountRecords(const QString &sql) const
{
    return Helper->CanCountRecords(Connection, sql);
}

QStringList TDBDictionary::GetFieldNames(const QString &schema, const QString &table) const
{
    // "where 1=0" returns no rows but still describes the columns, so the names come without
    // reading any data. One fetch row and no record count keep the probe small.
    const QString sql = GetSelectAllSql(schema, table) + QStringLiteral(" where 1=0");
    TLog::Global()->Debug(QStringLiteral("TDBDictionary.GetFieldNames: ") + sql);
    QStringList names;
    try {
        dbc::Query query(Connection);
        query.setFetchRows(1);
        query.setQueryRecordCount(false);
        query.setSql(sql);
        query.open();
        names = query.fieldNames();
    } catch (const Exception &) {
        // A table that cannot be read simply has no columns to offer.
    }
    return names;
}

std::unique_ptr<dbc::MetaData> TDBDictionary::OpenTableMetaData(const QString &kind,
                                                                const QString &schema,
                                                                const QString &table) const
{
    // The TABLE_SCHEMA and TABLE_NAME restrictions narrow the answer to one table. A failure in
    // open is not caught here, unlike in GetFieldNames, so it reaches the caller. The caller owns
    // the opened result and reads it with eof and next.
    auto metaData = std::make_unique<dbc::MetaData>(Connection);
    metaData->setMetaDataKind(kind);
    metaData->restrictions().setValue(QStringLiteral("TABLE_SCHEMA"), NormalizeName(schema));
    metaData->restrictions().setValue(QStringLiteral("TABLE_NAME"), NormalizeName(table));
    metaData->open();
    return metaData;
}

StringList TDBDictionary::GetFieldDBTypes(const QString &schema, const QString &table) const
{
    TLog::Global()->Debug(QStringLiteral("TDBDictionary.GetDBFieldTypes: ") + schema
                          + QLatin1Char('.') + table);
    StringList types;
    const auto columns = OpenTableMetaData(QStringLiteral("Columns"), schema, table);
    // One pair per "Columns" row, in the order the metadata returns them.
    for (; !columns->eof(); columns->next())
        types.addPair(Text(*columns, "COLUMN_NAME"), TypeText(*columns, false));
    return types;
}

std::unique_ptr<TTableInfo> TDBDictionary::GetTableInfo(const QString &schema,
                                                        const QString &table) const
{
    TLog::Global()->Debug(QStringLiteral("TDBDictionary.GetTableInfo: ") + schema + QLatin1Char('.')
                          + table);
    // Columns come first because FillColumns gives each column a "No" in Uniques before
    // FillIndexes writes index entries into the same list.
    auto info = std::make_unique<TTableInfo>();
    info->Schema = schema;
    info->TableName = table;
    FillColumns(schema, table, *info);
    FillIndexes(schema, table, *info);
    FillConstraints(schema, table, *info);
    return info;
}

void TDBDictionary::FillColumns(const QString &schema, const QString &table, TTableInfo &info) const
{
    const auto columns = OpenTableMetaData(QStringLiteral("Columns"), schema, table);
    for (; !columns->eof(); columns->next()) {
        const QString name = Text(*columns, "COLUMN_NAME");
        info.FieldNames.add(name);
        info.FieldTypes.addPair(name, TypeText(*columns, true));
        // Only a NULLABLE of "0" counts as NOT NULL; any other text, including an empty one,
        // counts as nullable.
        info.NotNulls.addPair(name, BoolToStr(Text(*columns, "NULLABLE") == QLatin1String("0")));
        // Uniques holds column-name entries here, and FillIndexes later adds index-name entries to
        // the same list.
        info.Uniques.addPair(name, QStringLiteral("No"));
        info.Defaults.addPair(name, Text(*columns, "DEFAULT_VALUE"));
    }
}

void TDBDictionary::FillIndexes(const QString &schema, const QString &table, TTableInfo &info) const
{
    const auto indexes = OpenTableMetaData(QStringLiteral("Indexes"), schema, table);
    for (; !indexes->eof(); indexes->next()) {
        const bool unique = indexes->fieldByName(QStringLiteral("UNIQUE")).asBoolean();
        info.Uniques.setValue(Text(*indexes, "INDEX_NAME"),
                              unique ? QStringLiteral("UNIQUE") : QStringLiteral("NON_UNIQUE"));
    }
    // IndexColumns arrive one row per column. The first row of an index adds the pair and later
    // rows append ",column", so the rows (IX1,a) and (IX1,b) give IX1=a,b in row order.
    const auto columns = OpenTableMetaData(QStringLiteral("IndexColumns"), schema, table);
    for (; !columns->eof(); columns->next()) {
        const QString index = Text(*columns, "INDEX_NAME");
        const QString column = Text(*columns, "COLUMN_NAME");
        const int at = info.IndexColumns.indexOfName(index);
        if (at < 0)
            info.IndexColumns.addPair(index, column);
        else
            info.IndexColumns.setValueFromIndex(at, info.IndexColumns.valueFromIndex(at)
                                                        + QLatin1Char(',') + column);
    }
}

void TDBDictionary::FillConstraints(const QString &, const QString &, TTableInfo &) const
{
}

// Uses a scratch info without columns, so Uniques holds index entries only. Only unique indexes
// over one column count: UX1 on "id" gives "id", UX2 on "a,b" is skipped, and a NON_UNIQUE index
// or an index with no listed columns is skipped.
QStringList TDBDictionary::GetUniqueIndexFields(const QString &schema, const QString &table) const
{
    TTableInfo scratch;
    FillIndexes(schema, table, scratch);
    QStringList fields;
    for (int i = 0; i < scratch.Uniques.count(); ++i) {
        if (scratch.Uniques.valueFromIndex(i) != QLatin1String("UNIQUE"))
            continue;
        const QString columns = scratch.IndexColumns.value(scratch.Uniques.name(i));
        if (!columns.isEmpty() && !columns.contains(QLatin1Char(',')))
            fields.append(columns);
    }
    return fields;
}
