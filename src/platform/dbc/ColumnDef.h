// The description of one result column.
#pragma once

#include "FieldType.h"

#include <QString>

namespace dbc {

/// A result column as a provider describes it: name, field type code and the sizes declared for
/// it (0 where the database declares none).
struct ColumnDef
{
    QString name;
    FieldType type = ftUnknown;
    int size = 0;      ///< characters or bytes, for strings and binary strings
    int precision = 0; ///< digits, for exact numbers
    int scale = 0;     ///< digits after the decimal point, for exact numbers
    /// The code the declared type itself stands for, also where the connection reads the values
    /// as another type (a SQLite date column as text without "NativeDate"), so that a table made
    /// after the column gets the column's kind; ftUnknown where nothing was declared (expressions).
    FieldType declaredType = ftUnknown;
};

} // namespace dbc
