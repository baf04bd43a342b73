/*
 * Maps SQL type names to column designs, and column types back to SQL names and descriptions.
 * columnSpecOf matches the declared name without regard to case. The sized text and binary types
 * and DECIMAL check their size arguments and return early. Every other name must carry no
 * arguments and is looked up in a table of aliases. A bad name, size or argument count throws
 * accessdb::Error prefixed with the column's name.
 */
#include "SqlTypeNames.h"

#include "SqlLexer.h"

#include <accessdb/Error.h>

#include <initializer_list>

namespace accessdb::sql {

namespace {

bool oneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    for (std::string_view n : names) {
        if (equalsIgnoreCase(name, n))
            return true;
    }
    return false;
}

[[noreturn]] void invalid(const ColumnDefinition &definition, const std::string &what)
{
    throw Error("column " + definition.name + ": " + what);
}

void checkArgumentCount(const ColumnDefinition &definition, std::size_t most)
{
    if (definition.type.arguments.size() > most)
        invalid(definition, "too many sizes for type " + definition.type.name);
}

} // namespace

ColumnSpec columnSpecOf(const ColumnDefinition &definition)
{
    ColumnSpec design;
    design.name = definition.name;
    // A primary key column is required even without NOT NULL.
    design.required = definition.notNull || definition.primaryKey;
    const std::string &name = definition.type.name;
    const auto &args = definition.type.arguments;
    if (oneOf(name, {"TEXT", "VARCHAR", "CHAR", "NVARCHAR", "NCHAR", "ALPHANUMERIC", "STRING", "CHARACTER"})) {
        checkArgumentCount(definition, 1);
        design.type = ColumnType::Text;
        // A text type without a size gets 255; "VARCHAR(0)" and "VARCHAR(300)" are refused.
        const int length = args.empty() ? 255 : args[0];
        if (length < 1 || length > 255)
            invalid(definition, "text length " + std::to_string(length) + " is not between 1 and 255");
        design.length = static_cast<std::uint16_t>(length);
        return design;
    }
    if (oneOf(name, {"BINARY", "VARBINARY"})) {
        checkArgumentCount(definition, 1);
        design.type = ColumnType::Binary;
        const int length = args.empty() ? 255 : args[0];
        // Binary columns take the same default of 255 but allow up to 510.
        if (length < 1 || length > 510)
            invalid(definition, "binary length " + std::to_string(length) + " is not between 1 and 510");
        design.length = static_cast<std::uint16_t>(length);
        return design;
    }
    if (oneOf(name, {"DECIMAL", "DEC"})) {
        checkArgumentCount(definition, 2);
        design.type = ColumnType::Decimal;
        const int precision = args.empty() ? 18 : args[0];
        // DECIMAL alone means precision 18 and scale 0, and "DECIMAL(10)" means scale 0.
        // "DECIMAL(5,6)" is refused because its scale exceeds its precision.
        const int scale = args.size() < 2 ? 0 : args[1];
        if (precision < 1 || precision > 28 || scale < 0 || scale > precision)
            invalid(definition, "decimal precision " + std::to_string(precision) + " and scale "
                                    + std::to_string(scale) + " are out of range");
        design.precision = static_cast<std::uint8_t>(precision);
        design.scale = static_cast<std::uint8_t>(scale);
        return design;
    }
    // From here on any size is an error, so "INTEGER(4)" fails with "too many sizes".
    checkArgumentCount(definition, 0);
    struct Simple {
        std::initializer_list<std::string_view> names;
        ColumnType type;
        bool autoNumber;
    };
    // Rows are tried in this order. COUNTER and AUTOINCREMENT give a Long column marked
    // AutoNumber. FLOAT is a Double while REAL is a Single.
    static const Simple simple[] = {
        {{"MEMO", "LONGCHAR", "LONGTEXT", "NOTE", "NTEXT"}, ColumnType::Memo, false},
        {{"BYTE", "TINYINT", "INTEGER1"}, ColumnType::Byte, false},
        {{"SHORT", "SMALLINT", "INTEGER2"}, ColumnType::Integer, false},
        {{"LONG", "INT", "INTEGER", "INTEGER4"}, ColumnType::Long, false},
        {{"COUNTER", "AUTOINCREMENT"}, ColumnType::Long, true},
        {{"SINGLE", "REAL", "FLOAT4", "IEEESINGLE"}, ColumnType::Single, false},
        {{"DOUBLE", "FLOAT", "FLOAT8", "IEEEDOUBLE", "NUMBER", "NUMERIC"}, ColumnType::Double, false},
        {{"CURRENCY", "MONEY"}, ColumnType::Currency, false},
        {{"DATETIME", "DATE", "TIME", "TIMESTAMP"}, ColumnType::DateTime, false},
        {{"BIT", "YESNO", "BOOLEAN", "LOGICAL", "LOGICAL1"}, ColumnType::Boolean, false},
        {{"LONGBINARY", "OLEOBJECT", "GENERAL", "IMAGE"}, ColumnType::Ole, false},
        {{"GUID", "UNIQUEIDENTIFIER"}, ColumnType::Guid, false},
    };
    for (const Simple &s : simple) {
        if (oneOf(name, s.names)) {
            design.type = s.type;
            design.autoNumber = s.autoNumber;
            return design;
        }
    }
    // invalid never returns, so nothing needs returning after it.
    invalid(definition, "unknown type " + name);
}

std::string_view sqlTypeName(const Column &column)
{
    // Each name here except COMPLEX, BIGINT and DATETIME2 is one columnSpecOf accepts and reads
    // back to the same type. Long uses the AutoNumber flag to choose between COUNTER and INTEGER,
    // so a Long column's name round-trips too.
    switch (column.type()) {
    case ColumnType::Boolean:
        return "BIT";
    case ColumnType::Byte:
        return "BYTE";
    case ColumnType::Integer:
        return "SMALLINT";
    case ColumnType::Long:
        return column.isAutoNumber() ? "COUNTER" : "INTEGER";
    case ColumnType::Currency:
        return "CURRENCY";
    case ColumnType::Single:
        return "REAL";
    case ColumnType::Double:
        return "DOUBLE";
    case ColumnType::DateTime:
        return "DATETIME";
    case ColumnType::Binary:
        return "BINARY";
    case ColumnType::Text:
        return "VARCHAR";
    case ColumnType::Ole:
        return "LONGBINARY";
    case ColumnType::Memo:
        return "LONGCHAR";
    case ColumnType::Guid:
        return "GUID";
    case ColumnType::Decimal:
        return "DECIMAL";
    case ColumnType::Complex:
        return "COMPLEX";
    case ColumnType::BigInt:
        return "BIGINT";
    case ColumnType::ExtendedDateTime:
        return "DATETIME2";
    }
    // Reached only for a type value outside the listed enumerators.
    return "UNKNOWN";
}

std::string typeDescription(const Column &column)
{
    // The AutoNumber flag is checked before the type code, so a COUNTER column is described as
    // AutoNumber rather than by its type code's name.
    if (column.isAutoNumber())
        return "AutoNumber";
    return std::string(columnTypeName(column.typeCode));
}

} // namespace accessdb::sql
