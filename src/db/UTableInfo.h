// A table as the database describes it.
#pragma once

#include "util/StringList.h"
#include "util/UObject.h"

#include <QString>

// Columns, types, nullability, keys, defaults and indexes of one table, filled by the database
// dictionary; feeds table creation and type mapping. Boolean entries are "-1" or "0" (primary
// keys of SQLite hold their key ordinal); read them with IsTrue.
class TTableInfo : public TObject
{
public:
    QString Schema;
    QString TableName;
    // Column names in table order.
    StringList FieldNames;
    // Column=type text.
    StringList FieldTypes;
    // Column=-1 when the column is NOT NULL, 0 when it accepts null.
    StringList NotNulls;
    // Primary-key column=a true Boolean text.
    StringList PrimaryKeys;
    // Auto-increment column=-1.
    StringList AutoIncrements;
    // Column=default value text as reported.
    StringList Defaults;
    // Index name=its column names joined by ",".
    StringList IndexColumns;
    // Index name="UNIQUE" or "NON_UNIQUE"; also column name="No" for every column.
    StringList Uniques;

    // The entry name of list read as a Boolean text; false when absent or unreadable.
    static bool IsTrue(const StringList &list, const QString &name);
};
