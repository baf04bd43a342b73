// Turning DDL statements into the writer's table definitions.
#pragma once

#include "SqlAst.h"

#include <accessdb/Writer.h>

namespace accessdb::sql {

/// The table a CREATE TABLE asks for: columns with their types, a primary key from PRIMARY KEY
/// on a column or "CONSTRAINT name PRIMARY KEY (columns)" (named "PrimaryKey" when unnamed),
/// unique indexes from UNIQUE. Throws accessdb::Error naming the column or constraint for an
/// unknown type, a duplicate column, a key over a column the table lacks, or two primary keys.
TableSpec tableSpecOf(const CreateTableStatement &statement);

} // namespace accessdb::sql
