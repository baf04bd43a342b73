// Catalog answers of an Access database.
#pragma once

#include "../RowSet.h"

#include <QString>

namespace accessdb {
class Database;
struct TableDef;
}

namespace dbc {

/// Builds the metadata answers (see `MetaDataShape`) from the database's catalog and table
/// definitions. "Tables" lists the user tables ("TABLE") and the saved queries ("VIEW") by
/// name, without system tables. "Columns" gives the SQL type names of `AccessTypeMap`; the
/// file's default values live in property blobs the engine does not read yet, so DEFAULT_VALUE
/// is NULL. "SpecialColumns" is the primary key in key order.
class AccessMetaData
{
public:
    AccessMetaData(const accessdb::Database &database, QString catalog)
        : m_database(database), m_catalog(std::move(catalog))
    {
    }

    /// The answer of `kind`; a TABLE_NAME restriction narrows the tables read.
    RowSet answer(const QString &kind, const QString &tableRestriction);

private:
    QStringList tableNames(const QString &restriction) const;
    void addTables(RowSet &answer) const;
    void addColumns(RowSet &answer, const accessdb::TableDef &table) const;
    void addIndexes(RowSet &answer, const accessdb::TableDef &table, bool withColumns) const;
    void addSpecialColumns(RowSet &answer, const accessdb::TableDef &table) const;
    QVector<QVariant> &addTableRow(RowSet &answer, const QString &table) const;

    const accessdb::Database &m_database;
    QString m_catalog;
};

} // namespace dbc
