/*
 * Implements Access expression rules over the Value variant: conversion to number, date and text,
 * three-way comparison, arithmetic and truth. compareValues tries, in order, whole-number, exact,
 * case-folded text, date and numeric comparison, and throws a mismatch when none applies;
 * orderValues and RowsLess make that a total order for sorting and grouping. arithmetic likewise
 * tries 64-bit whole arithmetic, then exact arithmetic, then doubles, and keeps a date where a
 * date gains or loses days.
 */
#include "SqlValueOps.h"

#include "SqlDateText.h"
#include "SqlExactDecimal.h"
#include "SqlUtf8.h"

#include <accessdb/Error.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace accessdb::sql {

namespace {

bool isWhole(const Value &value)
{
    return std::holds_alternative<std::int64_t>(value) || std::holds_alternative<bool>(value);
}

std::int64_t wholeOf(const Value &value)
{
    // Yes/No counts as -1 for True and 0 for False, so True + 1 gives 0.
    if (const auto *b = std::get_if<bool>(&value))
        return *b ? -1 : 0;
    return std::get<std::int64_t>(value);
}

bool isDate(const Value &value)
{
    return std::holds_alternative<DateTime>(value);
}

std::optional<double> textNumber(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // from_chars rejects a leading '+', so it is dropped after trimming. " +12 " reads as 12,
    // while "12abc" and empty text give nullopt, because the whole text must be consumed.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

std::string numberText(double number)
{
    // Whole doubles below 1e15 print without a fraction or an exponent: 3.0 gives "3".
    if (number == std::trunc(number) && std::fabs(number) < 1e15)
        return std::to_string(static_cast<std::int64_t>(number));
    char buffer[32];
    // Tries 15, 16 and then 17 significant digits and keeps the first that reads back as the same
    // double, so 0.1 stops at 15 digits as "0.1".
    for (int precision = 15; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, number);
        if (std::strtod(buffer, nullptr) == number)
            break;
    }
    return buffer;
}

std::string dateText(double days)
{
    const DateParts p = dateParts(days);
    char buffer[32];
    const bool hasTime = p.hour || p.minute || p.second;
    // A zero day part with a time prints only the time, and a midnight time prints only the date.
    if (std::trunc(days) == 0 && hasTime) {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", p.hour, p.minute, p.second);
    } else if (hasTime) {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                      p.minute, p.second);
    } else {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", p.year, p.month, p.day);
    }
    return buffer;
}

[[noreturn]] void mismatch(const Value &a, const Value &b)
{
    throw Error("type mismatch between \"" + toText(a) + "\" and \"" + toText(b) + "\"");
}

// Whole-number arithmetic with overflow detection; nullopt when the result needs a double.
std::optional<std::int64_t> wholeArithmetic(std::string_view op, std::int64_t x, std::int64_t y)
{
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    // Each bound test is rearranged so that the check itself cannot overflow: x + y with y > 0
    // overflows exactly when x > max - y.
    if (op == "+" && !((y > 0 && x > most - y) || (y < 0 && x < least - y)))
        return x + y;
    if (op == "-" && !((y < 0 && x > most + y) || (y > 0 && x < least + y)))
        return x - y;
    // A product whose magnitude stays well inside 64 bits is exact; anything near the edge
    // goes to floating point.
    if (op == "*" && std::fabs(static_cast<double>(x) * static_cast<double>(y)) < 9.0e18)
        return x * y;
    // Also returns nullopt for every operator other than +, - and *, so arithmetic never computes
    // /, \, MOD or ^ as whole numbers here.
    return std::nullopt;
}

} // namespace

bool isNumeric(const Value &value)
{
    return std::holds_alternative<std::int64_t>(value) || std::holds_alternative<double>(value)
        || std::holds_alternative<float>(value) || std::holds_alternative<Decimal>(value)
        || std::holds_alternative<bool>(value);
}

bool isText(const Value &value)
{
    return std::holds_alternative<std::string>(value);
}

std::optional<double> toNumber(const Value &value)
{
    if (isWhole(value))
        return static_cast<double>(wholeOf(value));
    if (const auto *d = std::get_if<double>(&value))
        return *d;
    if (const auto *f = std::get_if<float>(&value))
        return static_cast<double>(*f);
    if (const auto *d = std::get_if<Decimal>(&value))
        return decimalToDouble(*d);
    if (const auto *t = std::get_if<DateTime>(&value))
        return t->days;
    // Text that does not read as a number gives nullopt, which compareValues, arithmetic and truth
    // turn into a type mismatch.
    if (const auto *s = std::get_if<std::string>(&value))
        return textNumber(*s);
    return std::nullopt;
}

std::string toText(const Value &value)
{
    return std::visit(
        [](const auto &v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return "";
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<T, float>) {
                char buffer[32];
                // A Single prints with 7 significant digits, so 0.1f gives "0.1" rather than the
                // longer digits of its widened double.
                std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(v));
                return buffer;
            } else if constexpr (std::is_same_v<T, double>)
                return numberText(v);
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, Binary>)
                return std::string(v.begin(), v.end());
            else if constexpr (std::is_same_v<T, Decimal>)
                return v.text;
            else if constexpr (std::is_same_v<T, DateTime>)
                return dateText(v.days);
            else
                return v.text();
        },
        value);
}

std::optional<double> toDateNumber(const Value &value)
{
    if (const auto *t = std::get_if<DateTime>(&value))
        return t->days;
    if (const auto *s = std::get_if<std::string>(&value))
        return parseDateText(*s);
    if (isNumeric(value))
        return toNumber(value);
    return std::nullopt;
}

std::string foldCase(std::string_view text)
{
    std::string folded(text);
    for (char &c : folded) {
        // ASCII text is lowered byte by byte in place. The first byte at or above 0x80 abandons
        // that work and folds the whole text through the Unicode mapping instead.
        if (static_cast<unsigned char>(c) >= 0x80)
            return changeCase(text, false);
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded;
}

std::optional<int> compareValues(const Value &a, const Value &b)
{
    if (isNull(a) || isNull(b))
        return std::nullopt;
    const auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    // Whole values compare as 64-bit integers before anything converts them to doubles, which
    // could blur large values.
    if (isWhole(a) && isWhole(b))
        return sign(wholeOf(a), wholeOf(b));
    if (const auto exact = exactCompare(a, b))
        return *exact;
    if (isText(a) && isText(b))
        return sign(foldCase(std::get<std::string>(a)), foldCase(std::get<std::string>(b)));
    // Once either side is a date, both sides go through toDateNumber, so text is parsed as a date
    // rather than as a number; if either side cannot be read, it is a mismatch.
    if (isDate(a) || isDate(b)) {
        const auto x = toDateNumber(a);
        const auto y = toDateNumber(b);
        if (!x || !y)
            mismatch(a, b);
        return sign(*x, *y);
    }
    // Two texts never reach this point. A number beside text compares only if the text reads as a
    // number, so 5 against "abc" throws.
    if ((isNumeric(a) || isText(a)) && (isNumeric(b) || isText(b))) {
        const auto x = toNumber(a);
        const auto y = toNumber(b);
        if (!x || !y)
            mismatch(a, b);
        return sign(*x, *y);
    }
    // Two values of another kind that is the same on both sides fall back to comparing their text,
    // with case.
    if (a.index() == b.index())
        return sign(toText(a), toText(b));
    mismatch(a, b);
}

int orderValues(const Value &a, const Value &b)
{
    if (isNull(a) || isNull(b))
        return isNull(a) == isNull(b) ? 0 : (isNull(a) ? -1 : 1);
    try {
        // The optional is never empty here, since neither side is Null. A mismatch is caught, and
        // the texts then decide, with case.
        return *compareValues(a, b);
    } catch (const Error &) {
        const std::string x = toText(a), y = toText(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
}

bool RowsLess::operator()(const std::vector<Value> &a, const std::vector<Value> &b) const
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (const int order = orderValues(a[i], b[i]))
            return order < 0;
    }
    // When all common values are equal, the shorter row sorts first.
    return a.size() < b.size();
}

Value arithmetic(std::string_view op, const Value &a, const Value &b)
{
    // "&" reads Null as empty text, but two Nulls stay Null.
    if (op == "&")
        return isNull(a) && isNull(b) ? Value() : Value(toText(a) + toText(b));
    // Null on either side makes the result of every other operator Null.
    if (isNull(a) || isNull(b))
        return {};
    // Only two texts concatenate with "+". With "1" + 2, the text is read as a number instead.
    if (op == "+" && isText(a) && isText(b))
        return std::get<std::string>(a) + std::get<std::string>(b);
    const auto x = toNumber(a);
    const auto y = toNumber(b);
    if (!x || !y)
        mismatch(a, b);
    // Adding days to a date, or subtracting them, keeps a date.
    const bool dateResult = (op == "+" || op == "-") && (isDate(a) != isDate(b)) && isDate(a);
    // Whole operands try 64-bit arithmetic first. On overflow, or for other operators, the code
    // falls through to exact and then to double arithmetic.
    if (isWhole(a) && isWhole(b)) {
        if (const auto whole = wholeArithmetic(op, wholeOf(a), wholeOf(b)))
            return *whole;
    }
    // Currency, Decimal and literals with a fraction keep every digit through + - *.
    if (const auto exact = exactArithmetic(op, a, b))
        return *exact;
    // dateResult holds only when the left side is the date and the right side is not, so date + 1
    // stays a date, while 1 + date and date - date give plain numbers.
    if (op == "+")
        return dateResult ? Value(DateTime{*x + *y}) : Value(*x + *y);
    if (op == "-")
        return dateResult ? Value(DateTime{*x - *y}) : Value(*x - *y);
    if (op == "*")
        return *x * *y;
    if (op == "^")
        return std::pow(*x, *y);
    // Integer division and Mod round their operands to whole numbers first, as Access does.
    if (op == "/" || op == "\\" || op == "MOD") {
        const double divisor = op == "/" ? *y : std::nearbyint(*y);
        if (divisor == 0)
            throw Error("division by zero");
        if (op == "/")
            return *x / divisor;
        const double dividend = std::nearbyint(*x);
        if (op == "\\")
            return static_cast<std::int64_t>(std::trunc(dividend / divisor));
        // fmod keeps the dividend's sign, so -7 MOD 2 gives -1.
        return static_cast<std::int64_t>(std::fmod(dividend, divisor));
    }
    throw Error("unknown operator " + std::string(op));
}

std::optional<bool> truth(const Value &value)
{
    if (isNull(value))
        return std::nullopt;
    if (const auto *b = std::get_if<bool>(&value))
        return *b;
    // Anything other than Yes/No is true when its number is not zero, so the text "0" is false and
    // "abc" throws.
    const auto number = toNumber(value);
    if (!number)
        throw Error("type mismatch: \"" + toText(value) + "\" is not a condition");
    return *number != 0;
}

} // namespace accessdb::sql
