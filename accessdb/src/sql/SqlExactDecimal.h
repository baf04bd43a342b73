// Exact decimal arithmetic for Currency, Decimal and numeric literals, so that a value written
// with more digits than a double holds keeps every digit until it meets a column's type.
#pragma once

#include <accessdb/Value.h>

#include <optional>
#include <string>
#include <string_view>

namespace accessdb::sql {

/// The plain decimal text ("-12.5", "1000") of a number written as a literal (digits, an
/// optional fraction and exponent), without leading or trailing zeros; nullopt when the text is
/// no number or its plain form would be longer than any exact column holds.
std::optional<std::string> plainDecimalText(std::string_view literal);

/// "+", "-" and "*" of two exact values (whole numbers, Yes/No, Decimal) when at least one is
/// a Decimal: the exact result as a Decimal. nullopt when an operand is not exact or the result
/// needs more than 38 digits, so the caller computes in floating point instead.
std::optional<Value> exactArithmetic(std::string_view op, const Value &a, const Value &b);

/// Three-way comparison of two exact values of which at least one is a Decimal; nullopt when
/// they cannot be compared exactly.
std::optional<int> exactCompare(const Value &a, const Value &b);

/// The nearest double of a Decimal's text.
double decimalToDouble(const Decimal &decimal);

} // namespace accessdb::sql
