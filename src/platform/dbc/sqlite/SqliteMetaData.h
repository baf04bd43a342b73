// Catalog answers of a SQLite database.
#pragma once

#include "../RowSet.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class StringList;

namespace dbc {

class SqliteSession;

/// Builds the metadata answers (see `MetaDataShape`) from sqlite_master and the PRAGMA
/// statements. Tables and views are listed by name; "sqlite_sequence" is listed like any
/// table, since callers decide what to hide. "Indexes" includes the indexes SQLite creates for
/// UNIQUE and PRIMARY KEY constraints; expressions in indexes have no column and are left out of
/// "IndexColumns". "SpecialColumns" is the declared primary key in key order (a table without
/// one has none: its rowid is not a column).
class SqliteMetaData
{
public:
    SqliteMetaData(SqliteSession &session, QString catalog) : m_session(session), m_catalog(std::move(catalog)) {}

    /// The answer of `kind`; only TABLE_NAME and INDEX_NAME restrictions narrow the reading,
    /// the caller applies every restriction to the rows.
    RowSet answer(const QString &kind, const StringList &restrictions);

private:
    /// The rows of "PRAGMA pragma('name')".
    QList<QVariantList> pragmaRows(const char *pragma, const QString &name);
    /// The indexes of `table` ordered by name.
    QList<QVariantList> indexRows(const QString &table);
    QStringList tableNames(const QString &restriction, bool withViews);
    void addTables(RowSet &answer);
    void addColumns(RowSet &answer, const QString &table);
    void addIndexes(RowSet &answer, const QString &table);
    void addIndexColumns(RowSet &answer, const QString &table, const QString &indexRestriction);
    void addSpecialColumns(RowSet &answer, const QString &table);
    QVector<QVariant> &addTableRow(RowSet &answer, const QString &table);

    SqliteSession &m_session;
    QString m_catalog;
};

} // namespace dbc
