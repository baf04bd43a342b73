/*
 * Designs the table that a SELECT ... INTO result is stored in. A result column with a source
 * definition whose type copiesType accepts keeps that type, plus a Binary column's length or a
 * Decimal's precision and scale. Every other column gets its type from the rows already computed.
 * That type is found by first checking that all non-Null values are of one kind, then picking the
 * type those values need.
 */
#include "SqlSelectInto.h"

#include "SqlUtf8.h"

#include <algorithm>

namespace accessdb::sql {

namespace {

bool copiesType(ColumnType type)
{
    switch (type) {
    case ColumnType::Boolean:
    case ColumnType::Byte:
    case ColumnType::Integer:
    case ColumnType::Long:
    case ColumnType::Currency:
    case ColumnType::Single:
    case ColumnType::Double:
    case ColumnType::DateTime:
    case ColumnType::Binary:
    case ColumnType::Text:
    case ColumnType::Ole:
    case ColumnType::Memo:
    case ColumnType::Guid:
    case ColumnType::Decimal:
        return true;
    default:
        return false;
    }
}

// Digits after the decimal point in the decimal's text, e.g. 2 for '123.45'.
std::size_t scaleOf(const Decimal &decimal)
{
    const auto point = decimal.text.find('.');
    return point == std::string::npos ? 0 : decimal.text.size() - point - 1;
}

// Counts digit characters only, so a sign or point is skipped: '-123.45' gives 5.
std::size_t digitsOf(const Decimal &decimal)
{
    return static_cast<std::size_t>(std::count_if(decimal.text.begin(), decimal.text.end(),
                                                  [](char c) { return c >= '0' && c <= '9'; }));
}

// The type the column's values share.
ColumnSpec inferred(const std::string &name, const std::vector<std::vector<Value>> &rows, std::size_t column)
{
    ColumnSpec result{name, ColumnType::Text};
    bool any = false, mixed = false, wide = false, longText = false;
    std::size_t kind = 0, scale = 0, digits = 0;
    for (const auto &row : rows) {
        const Value &value = row[column];
        if (isNull(value))
            continue;
        // Whole numbers, floats and decimals are one kind of value: numbers.
        std::size_t thisKind = value.index();
        if (std::holds_alternative<std::int64_t>(value) || std::holds_alternative<float>(value)
            || std::holds_alternative<double>(value) || std::holds_alternative<Decimal>(value))
            thisKind = Value(std::int64_t{}).index();
        // A non-Null value of a different kind from the one before marks the column mixed, so text
        // with a number, or a Boolean with a number, ends as Text.
        mixed = mixed || (any && thisKind != kind);
        kind = thisKind;
        any = true;
        // A whole number outside the 32-bit range cannot be a Long, so it pushes the column to
        // Decimal.
        if (const auto *i = std::get_if<std::int64_t>(&value))
            wide = wide || *i < INT32_MIN || *i > INT32_MAX;
        if (const auto *d = std::get_if<Decimal>(&value)) {
            scale = std::max(scale, scaleOf(*d));
            // Integer digits and scale are tracked separately as maximums: '123.45' gives 3 and 2,
            // and with '1.2345' the column needs 3 and 4.
            digits = std::max(digits, digitsOf(*d) - scaleOf(*d));
        }
        if (const auto *s = std::get_if<std::string>(&value))
            longText = longText || characterCount(*s) > 255;
    }
    const auto has = [&](auto probe) {
        return std::any_of(rows.begin(), rows.end(), [&](const auto &row) {
            return std::holds_alternative<decltype(probe)>(row[column]);
        });
    };
    if (!any || mixed) {
        result.type = ColumnType::Text;
    } else if (has(std::string())) {
        result.type = longText ? ColumnType::Memo : ColumnType::Text;
    } else if (has(double()) || (has(float()) && (has(std::int64_t()) || has(Decimal())))) {
        // Doubles, or floats together with whole numbers or decimals, make Double; floats alone
        // stay Single.
        result.type = ColumnType::Double;
    } else if (has(float())) {
        result.type = ColumnType::Single;
    } else if (has(Decimal()) || wide) {
        result.type = ColumnType::Decimal;
        result.precision = 28;
        // The scale is capped so that integer digits plus scale fit in 28; a whole number beyond
        // 32 bits with no decimals gives Decimal(28,0). When digits and scale still exceed 28,
        // e.g. 20 integer digits with scale 10, the column becomes Double instead.
        result.scale = static_cast<std::uint8_t>(std::min<std::size_t>(scale, 28 - std::min<std::size_t>(digits, 28)));
        if (digits + scale > 28)
            result.type = ColumnType::Double;
    } else if (has(std::int64_t())) {
        result.type = ColumnType::Long;
    } else if (has(bool())) {
        result.type = ColumnType::Boolean;
    } else if (has(DateTime())) {
        result.type = ColumnType::DateTime;
    } else if (has(Binary())) {
        result.type = ColumnType::Ole;
    } else if (has(Guid())) {
        result.type = ColumnType::Guid;
    }
    return result;
}

} // namespace

TableSpec designForResult(const std::string &table, const std::vector<std::string> &names,
                          const std::vector<const Column *> &definitions, const std::vector<std::vector<Value>> &rows)
{
    TableSpec created;
    created.name = table;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Column *source = definitions[i];
        if (source && copiesType(source->type())) {
            ColumnSpec column{names[i], source->type()};
            if (source->type() == ColumnType::Binary)
                column.length = source->length;
            if (source->type() == ColumnType::Decimal) {
                column.precision = source->precision;
                column.scale = source->scale;
            }
            created.columns.push_back(std::move(column));
        } else {
            // Columns without a definition, such as computed ones, and those whose type copiesType
            // rejects are typed from the values at position i of the result rows.
            created.columns.push_back(inferred(names[i], rows, i));
        }
    }
    return created;
}

} // namespace accessdb::sql
