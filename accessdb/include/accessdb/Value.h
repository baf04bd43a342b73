// Typed values read from Access tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace accessdb {

/// Bytes of Binary, OLE Object and unsupported columns.
using Binary = std::vector<std::uint8_t>;

/// An exact decimal number (Currency and Decimal), kept as its canonical text: an optional
/// "-", digits, and a "." followed by the column's scale digits when the scale is not zero.
struct Decimal {
    std::string text;
    bool operator==(const Decimal &) const = default;
};

/// A Date/Time value as Access stores it: days since 1899-12-30, the fraction being the time of
/// day. For negative values the fraction still counts forward from midnight (-1.25 is
/// 1899-12-29 06:00), which is Access's rule, not plain arithmetic.
struct DateTime {
    double days = 0;
    /// "yyyy-mm-dd hh:nn:ss", with ".fff" appended when there are milliseconds.
    std::string text() const;
    bool operator==(const DateTime &) const = default;
};

/// An Access 2019 "Date/Time Extended" value: 100-nanosecond precision from year 1 to 9999.
struct ExtendedDateTime {
    std::int64_t days = 0;       ///< days since 0001-01-01
    std::int64_t seconds = 0;    ///< seconds since midnight
    std::int64_t ticks = 0;      ///< 100-nanosecond units within the second
    /// "yyyy-mm-dd hh:nn:ss", with up to seven fraction digits when the fraction is not zero.
    std::string text() const;
    bool operator==(const ExtendedDateTime &) const = default;
};

/// A Replication ID, in the byte order of the file (the first three groups little-endian).
struct Guid {
    std::array<std::uint8_t, 16> bytes{};
    /// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
    std::string text() const;
    bool operator==(const Guid &) const = default;
};

/// One column value of one row. Which alternative a column yields depends on its type:
/// Yes/No -> bool; Byte, Integer, Long, AutoNumber, Big Integer and complex columns -> int64_t;
/// Single -> float; Double -> double; Text and Memo -> std::string (UTF-8); Binary and OLE
/// Object -> Binary; Currency and Decimal -> Decimal; Date/Time -> DateTime; Date/Time
/// Extended -> ExtendedDateTime; Replication ID -> Guid. Null is std::monostate.
using Value = std::variant<std::monostate, bool, std::int64_t, float, double, std::string, Binary,
                           Decimal, DateTime, ExtendedDateTime, Guid>;

inline bool isNull(const Value &value) { return std::holds_alternative<std::monostate>(value); }

} // namespace accessdb
