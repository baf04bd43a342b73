/*
 * Picks an index whose leading key columns a WHERE clause fixes to literals or parameters, and
 * uses those values to find rows through it. chooseKeyLookup gathers column = value equalities
 * from the AND chain at the top of the clause. It asks lookupFor how many leading key columns each
 * index gets fixed and keeps the best-scoring index. keyValues later evaluates the chosen
 * expressions in a frame and converts each to its column's exact key type. findKeyRows encodes
 * them as a leading-key prefix for findIndexedRows, and returns nullopt whenever conversion or
 * encoding fails so that the caller scans instead.
 */
#include "SqlKeyLookup.h"

#include "SqlExactDecimal.h"
#include "SqlIndexLookup.h"
#include "SqlTextConversion.h"

#include "../index/RowKeyEncoder.h"

#include <accessdb/Error.h>

#include <cmath>
#include <map>
#include <tuple>

namespace accessdb::sql {

namespace {

// Only literals and parameters qualify, because their values are known before any row is read.
bool isKeyValue(const Expr &expr)
{
    return expr.kind == Expr::Kind::Literal || expr.kind == Expr::Kind::Parameter;
}

// Columns of the table set equal to a literal or parameter, by row position.
void collectEqualities(const Expr &expr, std::map<std::size_t, const Expr *> &equalities)
{
    // OR, NOT and other operators are not descended into. Only an AND chain gives equalities that
    // every matching row must meet.
    if (expr.kind != Expr::Kind::Binary)
        return;
    if (expr.op == "AND") {
        collectEqualities(*expr.args[0], equalities);
        collectEqualities(*expr.args[1], equalities);
        return;
    }
    if (expr.op != "=")
        return;
    // Both orders are accepted, so "5 = ID" counts like "ID = 5". Depth 0 limits matches to this
    // table's own columns.
    for (int side = 0; side < 2; ++side) {
        const Expr &column = *expr.args[static_cast<std::size_t>(side)];
        const Expr &value = *expr.args[static_cast<std::size_t>(1 - side)];
        // emplace keeps the first value, so with "A = 1 AND A = 2" the look-up uses 1.
        if (column.kind == Expr::Kind::Column && column.depth == 0 && isKeyValue(value))
            equalities.emplace(static_cast<std::size_t>(column.slot), &value);
    }
}

// An index column names a column number, and that number need not equal the column's place in
// table.columns.
std::optional<std::size_t> positionOf(const TableDef &table, std::uint16_t columnNumber)
{
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (table.columns[i].number == columnNumber)
            return i;
    }
    return std::nullopt;
}

// The index's leading key columns the WHERE clause fixes; nullopt when it does not fix the first.
std::optional<KeyLookup> lookupFor(const TableDef &table, const Index &logical, const RealIndex &index,
                                   const std::map<std::size_t, const Expr *> &equalities)
{
    KeyLookup lookup{&logical, &index, {}};
    // Stops at the first key column without an equality. On an index over (A, B, C) with A and C
    // fixed, only A becomes a part, because C's bytes cannot extend a prefix that lacks B.
    for (const IndexColumn &key : index.columns) {
        const auto position = positionOf(table, key.columnNumber);
        const auto found = position ? equalities.find(*position) : equalities.end();
        if (found == equalities.end())
            break;
        lookup.parts.push_back({*position, found->second});
    }
    if (lookup.parts.empty())
        return std::nullopt;
    return lookup;
}

// The value in the exact type the column's keys are made of; nullopt when it has none.
std::optional<Value> keyValue(const Value &value, const Column &column, const std::string &table)
{
    const auto *text = std::get_if<std::string>(&value);
    switch (column.type()) {
    case ColumnType::Text:
    case ColumnType::Memo:
        // Text keys accept only text values, and numbers are never turned into text here.
        return text ? std::optional<Value>(value) : std::nullopt;
    case ColumnType::Byte:
    case ColumnType::Integer:
    case ColumnType::Long:
    case ColumnType::BigInt:
        if (std::holds_alternative<std::int64_t>(value))
            return value;
        // A double with no fraction becomes an integer, so 42.0 gives 42. The 9e18 bound keeps the
        // cast inside the int64 range. A value like 42.5 falls through and gets no key.
        if (const auto *d = std::get_if<double>(&value); d && *d == std::trunc(*d) && std::fabs(*d) < 9e18)
            return Value(static_cast<std::int64_t>(*d));
        break;
    case ColumnType::Double:
        if (const auto *i = std::get_if<std::int64_t>(&value))
            return Value(static_cast<double>(*i));
        if (std::holds_alternative<double>(value))
            return value;
        if (const auto *exact = std::get_if<Decimal>(&value))
            return Value(decimalToDouble(*exact));
        break;
    case ColumnType::DateTime:
        if (std::holds_alternative<DateTime>(value))
            return value;
        break;
    case ColumnType::Boolean:
        if (std::holds_alternative<bool>(value))
            return value;
        break;
    // Column types not listed here are never used as look-up keys.
    default:
        return std::nullopt;
    }
    // Only text remains convertible at this point. It is converted with the column's text rules
    // and the result is checked again by the switch. A conversion error means there is no exact
    // key.
    if (!text)
        return std::nullopt;
    try {
        return keyValue(convertText(*text, column, table), column, table);
    } catch (const Error &) {
        return std::nullopt;
    }
}

} // namespace

std::optional<KeyLookup> chooseKeyLookup(const TableDef &table, const Expr *where)
{
    if (!where)
        return std::nullopt;
    std::map<std::size_t, const Expr *> equalities;
    collectEqualities(*where, equalities);
    if (equalities.empty())
        return std::nullopt;
    // Whole keys first, then the most leading columns; the kind of index breaks ties, and among
    // equals the first in definition order stays.
    using Score = std::tuple<bool, std::size_t, int>;
    std::optional<KeyLookup> best;
    Score bestScore{};
    for (const Index &logical : table.indexes) {
        const RealIndex *real = table.realIndexOf(logical);
        // Named indexes without a real index, or whose real index has no columns, cannot be used
        // for a look-up.
        if (!real || real->columns.empty())
            continue;
        auto lookup = lookupFor(table, logical, *real, equalities);
        if (!lookup)
            continue;
        const bool whole = lookup->parts.size() == real->columns.size();
        const int kind = logical.isPrimaryKey() ? 2 : real->isUnique() ? 1 : 0;
        // Tuples compare in order. A fully fixed primary key on (ID) scores (true, 0, 2) and beats
        // a unique (A, B) with only A fixed, which scores (false, 1, 1). Whole keys get 0 as their
        // count, so among them the kind alone decides. The strict > keeps the earlier index on a
        // tie.
        const Score score{whole, whole ? 0 : lookup->parts.size(), kind};
        if (!best || score > bestScore) {
            best = std::move(lookup);
            bestScore = score;
        }
    }
    return best;
}

KeyOutcome keyValues(const TableDef &table, const KeyLookup &lookup, const Frame &frame, std::vector<Value> &row)
{
    // Columns outside the look-up stay Null. Only the positions of the parts are filled.
    row.assign(table.columns.size(), Value());
    for (const KeyLookup::Part &part : lookup.parts) {
        const Value value = evaluate(*part.value, frame);
        // Null is checked before conversion, so no Null value ever reaches keyValue.
        if (isNull(value))
            return KeyOutcome::NoRows;
        auto converted = keyValue(value, table.columns[part.position], table.name);
        if (!converted)
            return KeyOutcome::Scan;
        row[part.position] = std::move(*converted);
    }
    return KeyOutcome::Found;
}

std::optional<std::vector<RowId>> findKeyRows(const Database &database, const TableDef &table,
                                              const KeyLookup &lookup, const Frame &frame)
{
    std::vector<Value> row;
    switch (keyValues(table, lookup, frame, row)) {
    case KeyOutcome::NoRows:
        // An empty list, unlike nullopt, tells the caller there are no rows rather than that it
        // must scan.
        return std::vector<RowId>{};
    case KeyOutcome::Scan:
        return std::nullopt;
    case KeyOutcome::Found:
        break;
    }
    std::vector<std::uint8_t> prefix;
    try {
        prefix = index::RowKeyEncoder(database.info(), table, *lookup.index).encodeLeading(row, lookup.parts.size());
    } catch (const Error &) {
        return std::nullopt; // e.g. a character without a known sort key: compare row by row
    }
    return findIndexedRows(*database.pages(), table, *lookup.index, prefix);
}

} // namespace accessdb::sql
