// The catalog answers every provider gives.
#pragma once

#include "RowSet.h"

#include <QStringList>

namespace dbc {

/// The metadata kinds and the columns of their answers, the same for every provider:
///
/// | Kind | Columns |
/// |---|---|
/// | "Tables" | TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE ("TABLE" or "VIEW") |
/// | "Columns" | TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, POSITION (from 1), DATA_TYPE, DATA_LENGTH, DATA_PRECISION, DATA_SCALE, NULLABLE (1 or 0), DEFAULT_VALUE |
/// | "Indexes" | TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, INDEX_CATALOG, INDEX_SCHEMA, INDEX_NAME, UNIQUE (Boolean) |
/// | "IndexColumns" | TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, INDEX_CATALOG, INDEX_SCHEMA, INDEX_NAME, COLUMN_NAME, COLUMN_POSITION (from 1), SORT_ORDER ("ASC" or "DESC") |
/// | "SpecialColumns" | TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, COLUMN_POSITION (from 1): the columns that identify a row (the primary key), in key order |
///
/// TABLE_CATALOG and INDEX_CATALOG hold the connection's database; the schema columns are empty
/// (neither provider has schemas).
class MetaDataShape
{
public:
    static QStringList kinds();
    /// An answer of `kind` (compared without regard to case) without rows; raises an
    /// `Exception` "Unknown metadata kind: " + kind for any other name.
    static RowSet emptyAnswer(const QString &kind);
    /// The kind's name as written above, or empty when `kind` is none of them.
    static QString canonicalKind(const QString &kind);
};

} // namespace dbc
