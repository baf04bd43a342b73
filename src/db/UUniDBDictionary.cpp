/*
 * Builds table and view lists from the connection's catalog "Tables" answer. The answer is
 * restricted to the dictionary's database, the schema after NormalizeName, and one table type, and
 * TABLE_NAME is read from each row.
 */
#include "db/UUniDBDictionary.h"

#include "db/UDBUtil.h"
#include "platform/dbc/Connection.h"
#include "platform/dbc/MetaData.h"

QString TUniDBDictionary::GetConnectionName() const
{
    return ::GetConnectionName(*GetConnection());
}

QStringList TUniDBDictionary::GetTables(const QString &schema) const
{
    return GetTableNames(schema, QStringLiteral("TABLE"));
}

QStringList TUniDBDictionary::GetViews(const QString &schema) const
{
    return GetTableNames(schema, QStringLiteral("VIEW"));
}

QStringList TUniDBDictionary::GetTableNames(const QString &schema, const QString &tableType) const
{
    dbc::MetaData tables(GetConnection());
    tables.setMetaDataKind(QStringLiteral("Tables"));
    // The database name goes in as it is; only the schema passes through NormalizeName.
    tables.restrictions().setValue(QStringLiteral("TABLE_CATALOG"), GetDatabaseName());
    tables.restrictions().setValue(QStringLiteral("TABLE_SCHEMA"), NormalizeName(schema));
    tables.restrictions().setValue(QStringLiteral("TABLE_TYPE"), tableType);
    tables.open();
    QStringList names;
    // A catalog with no matching rows gives an empty list.
    for (; !tables.eof(); tables.next())
        names.append(tables.fieldByName(QStringLiteral("TABLE_NAME")).asString());
    return names;
}
