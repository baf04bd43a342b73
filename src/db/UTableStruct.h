// The columns a reader or writer works with.
#pragma once

#include "platform/dbc/FieldType.h"
#include "util/StringList.h"
#include "util/UObject.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class TDateFormatParser;

// Column names in write order, their database types and field type codes, and per column the
// date format and the text that stands for NULL; plus the table, the write mode and the key
// column. The date parser follows the database kind.
class TTableStruct : public TObject
{
public:
    TTableStruct();
    ~TTableStruct() override;

    // Column=date format pattern or "auto detect".
    StringList DateFormats;
    // Column=text that stands for NULL in that column.
    StringList NullValues;
    // Columns treated as numbers when no field types are known.
    QStringList NumberFields;
    // Every column the structure was filled with.
    QStringList AllFieldNames;
    // Column=database type text.
    StringList FieldDBTypes;
    // Column=field type code.
    QMap<QString, dbc::FieldType> FieldTypes;
    // The columns in use, in write order.
    QStringList FieldNames;
    QString Schema;
    QString TableName;
    // "Append", "Replace", "Update" or "Upsert".
    QString ImportMode = QStringLiteral("Replace");
    // The key column for "Update" and "Upsert".
    QString KeyField;

    QString GetDBType() const { return DBType; }
    // Sets the kind and takes its date parser ("T" + kind + "DateFormatParser"); an empty kind
    // takes the generic parser.
    void SetDBType(const QString &kind);
    TDateFormatParser *GetDateFormatParser() const { return DateFormatParser.get(); }

    // Empties every list, the table and the key column; the mode becomes "Replace".
    void Clear();
    void SetFields(const QStringList &names);
    // Column=field type name ("ftString") for FieldNames.
    StringList GetFieldTypeNames() const;
    bool IsDateTimeField(const QString &name) const;
    // True when some column's date format is "auto detect" (any case).
    bool HasAutoDetectDateFormat() const;
    // Replaces every "auto detect" format by the format detected in that column of rows (one
    // list per row, columns in FieldNames order); without rows, by the parser's default format.
    // Raises when a column lies beyond the rows' width.
    void ResolveAutoDetectDateFormats(const QList<QStringList> &rows);

private:
    QString DBType;
    std::unique_ptr<TDateFormatParser> DateFormatParser;
};
