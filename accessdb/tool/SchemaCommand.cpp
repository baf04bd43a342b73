// accessdb schema FILE [TABLE]: CREATE TABLE and CREATE INDEX statements in Access SQL.
#include "Command.h"

#include <accessdb/Database.h>

#include <string>

namespace accessdb::tool {

namespace {

std::string bracket(const std::string &name)
{
    return "[" + name + "]";
}

// The Access SQL type of a column; empty when Access SQL cannot declare it.
std::string sqlType(const Column &column, bool unicodeText)
{
    // Complex and ExtendedDateTime fall through to the empty result.
    switch (column.type()) {
    case ColumnType::Boolean: return "BIT";
    case ColumnType::Byte: return "BYTE";
    case ColumnType::Integer: return "SHORT";
    case ColumnType::Long: return column.isAutoNumber() ? "COUNTER" : "LONG";
    case ColumnType::Currency: return "CURRENCY";
    case ColumnType::Single: return "SINGLE";
    case ColumnType::Double: return "DOUBLE";
    case ColumnType::DateTime: return "DATETIME";
    case ColumnType::Binary: return "BINARY(" + std::to_string(column.length) + ")";
    // The declared text length depends on whether the file stores text as Unicode.
    case ColumnType::Text: return "TEXT(" + std::to_string(column.textLength(unicodeText)) + ")";
    case ColumnType::Ole: return "LONGBINARY";
    case ColumnType::Memo: return "MEMO";
    case ColumnType::Guid: return "GUID";
    case ColumnType::Decimal:
        return "DECIMAL(" + std::to_string(column.precision) + "," + std::to_string(column.scale) + ")";
    case ColumnType::BigInt: return "BIGINT";
    case ColumnType::Complex:
    case ColumnType::ExtendedDateTime: break;
    }
    return {};
}

void writeCreateTable(const TableDef &table, bool unicodeText, std::ostream &out)
{
    std::string body;
    std::string notes;
    for (const Column &column : table.columns) {
        // Calculated columns are never declared, even when their type has an SQL name.
        const std::string type = column.isCalculated() ? std::string() : sqlType(column, unicodeText);
        if (type.empty()) {
            // Each undeclarable column becomes a comment line printed before the statement and is
            // left out of the body.
            notes += "-- column " + bracket(column.name) + " (" + (column.isCalculated() ? "calculated " : "") +
                     std::string(columnTypeName(column.typeCode)) + ") cannot be declared in Access SQL\n";
            continue;
        }
        // The first column starts on a new line and each later one after ",\n", giving one column
        // per line.
        body += body.empty() ? "\n" : ",\n";
        body += "  " + bracket(column.name) + " " + type;
    }
    out << notes << "CREATE TABLE " << bracket(table.name) << " (" << body << "\n);\n";
}

void writeCreateIndexes(const TableDef &table, std::ostream &out)
{
    for (const Index &index : table.indexes) {
        const RealIndex *real = table.realIndexOf(index);
        // Foreign-key indexes belong to relationships, which CREATE INDEX cannot express.
        if (index.isForeignKey() || !real)
            continue;
        std::string columns;
        bool declarable = true;
        for (const IndexColumn &key : real->columns) {
            const Column *column = table.columnByNumber(key.columnNumber);
            // Only whether sqlType returns empty matters here, and passing true does not change
            // that.
            if (!column || column->isCalculated() || sqlType(*column, true).empty()) {
                declarable = false;
                continue;
            }
            columns += columns.empty() ? "" : ", ";
            columns += bracket(column->name) + (key.ascending ? "" : " DESC");
        }
        // An index with any undeclarable column, or with no columns, is skipped whole.
        if (!declarable || columns.empty())
            continue; // its columns are not in the CREATE TABLE either
        std::string with;
        // Only one WITH clause is printed: primary key first, then required, then ignore-nulls.
        if (index.isPrimaryKey())
            with = " WITH PRIMARY";
        else if (real->isRequired())
            with = " WITH DISALLOW NULL";
        else if (real->ignoresNulls())
            with = " WITH IGNORE NULL";
        // UNIQUE is not printed for the primary key, which already gets WITH PRIMARY.
        const bool unique = real->isUnique() && !index.isPrimaryKey();
        out << "CREATE " << (unique ? "UNIQUE " : "") << "INDEX " << bracket(index.name) << " ON "
            << bracket(table.name) << " (" << columns << ")" << with << ";\n";
    }
}

} // namespace

int runSchema(const Arguments &args, std::ostream &out, std::ostream &err)
{
    if (args.empty() || args.size() > 2) {
        err << "usage: accessdb schema FILE [TABLE]\n";
        return 2;
    }
    const auto db = Database::open(args[0]);
    // One named table, or else every table name the database lists.
    const std::vector<std::string> names = args.size() == 2 ? std::vector<std::string>{args[1]} : db->tableNames();
    bool first = true;
    for (const std::string &name : names) {
        const auto table = db->tableDef(name);
        // A blank line separates each table's statements from the previous table's.
        out << (first ? "" : "\n");
        first = false;
        writeCreateTable(*table, db->format().unicodeText, out);
        writeCreateIndexes(*table, out);
    }
    return 0;
}

} // namespace accessdb::tool
