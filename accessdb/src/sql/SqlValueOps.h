// Operations on values with Access's expression rules: Null propagates, numbers widen, text
// compares without case.
#pragma once

#include <accessdb/Value.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace accessdb::sql {

/// True for Byte..Double, Currency/Decimal and Yes/No (which counts as -1 or 0).
bool isNumeric(const Value &value);
bool isText(const Value &value);

/// The number a value stands for: numbers themselves, Yes/No as -1/0, dates as day numbers,
/// text that reads as a number. nullopt for Null and for anything else.
std::optional<double> toNumber(const Value &value);

/// The text of a value as Access's CStr gives it (dates "yyyy-mm-dd hh:nn:ss" without a zero
/// time or an empty date part, Yes/No "True"/"False", numbers in their shortest exact form).
/// Null gives an empty text.
std::string toText(const Value &value);

/// A date value of the value: dates themselves, numbers as day numbers, text in any of the
/// date forms the driver reads. nullopt when there is none.
std::optional<double> toDateNumber(const Value &value);

/// Three-way comparison; nullopt when either side is Null. Numbers compare as numbers, text
/// without regard to case, a date with a date (text on the other side is read as a date), a
/// number with text that reads as a number. Throws accessdb::Error "type mismatch" otherwise.
std::optional<int> compareValues(const Value &a, const Value &b);

/// Ordering for ORDER BY, GROUP BY and DISTINCT: like compareValues, but total: Null sorts first
/// and values that cannot be compared order by their text.
int orderValues(const Value &a, const Value &b);

/// Orders rows value by value with orderValues, for sets and maps of rows (GROUP BY, DISTINCT).
struct RowsLess {
    bool operator()(const std::vector<Value> &a, const std::vector<Value> &b) const;
};

/// Arithmetic "+", "-", "*", "/", "\\", "MOD", "^" and concatenation "&". Null propagates (except
/// for "&", where Null beside a value is empty text); "+" of two texts concatenates. Whole numbers stay whole
/// while they fit in 64 bits. Division by zero throws accessdb::Error.
Value arithmetic(std::string_view op, const Value &a, const Value &b);

/// A condition's truth: Null is unknown (nullopt); numbers are true when not zero.
std::optional<bool> truth(const Value &value);

/// Lower-cases every letter, for comparisons without case.
std::string foldCase(std::string_view text);

} // namespace accessdb::sql
