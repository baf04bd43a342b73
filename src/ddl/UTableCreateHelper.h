// Column types of a table created from a result set's columns.
#pragma once

#include "ddl/UFieldTypeCodeMap.h"
#include "util/StringList.h"
#include "util/UObject.h"

#include <QString>
#include <QStringList>

// Holds what a new table is built from when no source table exists (a query result): the column
// names, their destination type texts and the table name.
class TTableCreateHelper : public TObject
{
public:
    // ColumnTypes := every name=field-type-name line of columns with the field type name
    // ("ftString", …) replaced by the type text destKind declares such a column with.
    void BuildColumnTypes(const StringList &columns, const QString &destKind);

    // Column name=destination type text.
    StringList ColumnTypes;
    QStringList ColumnNames;
    QString TableName;

private:
    TFieldTypeCodeMap FieldTypeCodeMap;
};
