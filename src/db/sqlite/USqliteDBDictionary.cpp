#include "db/sqlite/USqliteDBDictionary.h"

#include "db/UDBHelper.h"
#include "db/UTableInfo.h"
#include "log/ULog.h"
#include "platform/dbc/Query.h"
#include "util/Exception.h"

void TSqliteDBDictionary::FillConstraints(const QString &schema, const QString &table,
                                          TTableInfo &info) const
{
    const QString prefix = QStringLiteral("TSqliteDBDictionary.GetConstraints: ");
    TLog::Global()->Debug(prefix + schema + QLatin1Char('.') + table);
    const StringList keys = PrimaryKeyColumns(table);
    for (int i = 0; i < keys.count(); ++i)
        info.PrimaryKeys.addPair(keys.name(i), keys.valueFromIndex(i));
    // A table without a primary key has no column to mark as auto-increment, so sqlite_sequence is
    // not queried.
    if (keys.isEmpty())
        return;
    try {
        // The last key column in table order is marked, so a single key "id" gives AutoIncrements
        // id=-1.
        if (HasSequence(table))
            info.AutoIncrements.setValue(keys.name(keys.count() - 1), QStringLiteral("-1"));
    } catch (const Exception &e) {
        // A database that never had an AUTOINCREMENT table has no sqlite_sequence at all.
        TLog::Global()->Debug(prefix + e.message());
    }
}

QStringList TSqliteDBDictionary::GetSchemas() const
{
    return QStringList();
}

QString TSqliteDBDictionary::GetDefaultSchema() const
{
    return QString();
}

QStringList TSqliteDBDictionary::GetTables(const QString &schema) const
{
    QStringList tables = TUniDBDictionary::GetTables(schema);
    tables.removeAll(QStringLiteral("sqlite_sequence"));
    return tables;
}

QStringList TSqliteDBDictionary::GetUniqueIndexFields(const QString &schema,
                                                      const QString &table) const
{
    TLog::Global()->Debug(QStringLiteral("TSqliteDBDictionary.GetUniqueIndexFields: ") + schema
                          + QLatin1Char('.') + table);
    // Only primary-key columns are returned; other unique indexes are not looked up.
    return PrimaryKeyColumns(table).names();
}

StringList TSqliteDBDictionary::PrimaryKeyColumns(const QString &table) const
{
    // The name goes into a literal, so its quotes are doubled: a table called O'Brien must work.
    dbc::Query query(GetConnection());
    query.setSql(QStringLiteral(" PRAGMA table_info('") + GetHelper()->EscapeString(table)
                 + QStringLiteral("')"));
    query.open();
    StringList keys;
    for (; !query.eof(); query.next()) {
        const QString pk = query.fieldByName(QStringLiteral("pk")).asString();
        // table_info gives pk 0 for a column outside the key and its 1-based place in the key
        // otherwise, e.g. "2" for b in a key of (a, b).
        if (pk != QLatin1String("0"))
            keys.addPair(query.fieldByName(QStringLiteral("name")).asString(), pk);
    }
    return keys;
}

bool TSqliteDBDictionary::HasSequence(const QString &table) const
{
    dbc::Query query(GetConnection());
    query.setSql(QStringLiteral("SELECT COUNT(1) c FROM sqlite_sequence WHERE name='")
                 + GetHelper()->EscapeString(table) + QLatin1Char('\''));
    query.open();
    // COUNT returns exactly one row, so the field is read without checking eof.
    return query.fieldByName(QStringLiteral("c")).asLargeInt() > 0;
}
