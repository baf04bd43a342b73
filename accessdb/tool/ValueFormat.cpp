/*
 * Turns library values into text for the tool's CSV and JSON output. One visitor, PlainText, gives
 * each value alternative a single plain spelling. jsonValue then leaves that text bare for
 * Booleans, integers and finite floats and sends everything else through jsonString. csvValue
 * always passes the text through csvField, so the monostate alternative becomes an empty field.
 */
#include "ValueFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace accessdb::tool {

namespace {

// Non-finite values are spelled out as words. Otherwise to_chars with no format writes the
// shortest text that reads back to the same number, so 0.1 gives "0.1", and 64 bytes hold any such
// form.
template <typename Float>
std::string floatText(Float number)
{
    if (std::isnan(number))
        return "NaN";
    if (std::isinf(number))
        return number < 0 ? "-Infinity" : "Infinity";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

// Writes two upper-case digits per byte, high half first, so the bytes 0x3C 0x0A give "3C0A".
std::string hexText(const Binary &bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 0xF];
    }
    return text;
}

// The plain text of a value; numbers and Booleans in JSON's spelling.
struct PlainText {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int64_t n) const { return std::to_string(n); }
    std::string operator()(float f) const { return floatText(f); }
    std::string operator()(double d) const { return floatText(d); }
    std::string operator()(const std::string &s) const { return s; }
    std::string operator()(const Binary &b) const { return hexText(b); }
    std::string operator()(const Decimal &d) const { return d.text; }
    std::string operator()(const DateTime &d) const { return d.text(); }
    std::string operator()(const ExtendedDateTime &d) const { return d.text(); }
    std::string operator()(const Guid &g) const { return g.text(); }
};

// Only float and double can be NaN or infinite, so every other alternative counts as finite.
bool isFinite(const Value &value)
{
    if (const auto *f = std::get_if<float>(&value))
        return std::isfinite(*f);
    if (const auto *d = std::get_if<double>(&value))
        return std::isfinite(*d);
    return true;
}

} // namespace

std::string jsonString(const std::string &text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string jsonValue(const Value &value)
{
    if (isNull(value))
        return "null";
    const std::string text = std::visit(PlainText{}, value);
    // A NaN double thus comes out quoted, as "NaN", while 2.5 stays the bare number 2.5.
    const bool bare = std::holds_alternative<bool>(value) || std::holds_alternative<std::int64_t>(value) ||
                      ((std::holds_alternative<float>(value) || std::holds_alternative<double>(value)) &&
                       isFinite(value));
    return bare ? text : jsonString(text);
}

std::string csvField(const std::string &text)
{
    // Text with no comma, quote or line break goes out unquoted. Otherwise it is wrapped in quotes
    // with each inner quote doubled, so a"b gives "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string csvValue(const Value &value)
{
    return csvField(std::visit(PlainText{}, value));
}

} // namespace accessdb::tool
