// Catalog answers of an Access database.
#pragma once

#include "../RowSet.h"

#include <QString>

namespace accessdb {
class Database;
}

namespace dbc {

/// The metadata answers (see `MetaDataShape`) of an Access database, taken from the engine's
/// catalog answers (accessdb::metadata) and put into the layer's shape: the catalog columns
/// hold the connection's database, the schema columns are empty, SORT_ORDER reads "ASC" or
/// "DESC", and a Yes/No column is reported NOT NULL (its value is the row's null-mask bit, so
/// it never holds NULL). A TABLE_NAME that names no user table gives an empty answer.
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
    bool isUserTable(const QString &name) const;
    QVariant layerValue(const QString &column, const QVariant &engineValue) const;

    const accessdb::Database &m_database;
    QString m_catalog;
};

} // namespace dbc
