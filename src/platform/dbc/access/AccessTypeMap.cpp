/*
 * Maps Access column definitions and engine values onto the layer's field type codes and QVariant
 * values. column() works from a table's declared column type, and columnForValue() from one result
 * value when no declared type exists. value() converts each engine value variant into a plain
 * QVariant. The m_unicode flag chooses wide or narrow string codes, while the unicodeText argument
 * only describes how the file stores text.
 */
#include "AccessTypeMap.h"

#include <QDateTime>

#include <charconv>
#include <limits>

namespace dbc {

using accessdb::ColumnType;

namespace {

// Single values are shown as the shortest text that reads back to the same float ("0.1", not
// the float's exact double expansion 0.10000000149011612).
double shortestDouble(float value)
{
    // Thirty-two characters is ample for any float. The float overload of to_chars writes the
    // shortest digits that read back to the same float, so 0.1f becomes "0.1", which then parses
    // to the double 0.1.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, static_cast<int>(result.ptr - buffer)).toDouble();
}

QVariant dateTimeValue(const accessdb::DateTime &value)
{
    // "yyyy-mm-dd hh:nn:ss[.fff]"
    const QString text = QString::fromStdString(value.text());
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QString timeText = text.mid(11);
    // The engine's text is date, a space, then the time from index 11. An 8-character time like
    // "hh:nn:ss" takes the plain format, while a longer one with a ".fff" fraction (12 characters)
    // takes the millisecond format.
    const QTime time = QTime::fromString(timeText, timeText.size() > 8 ? QStringLiteral("HH:mm:ss.zzz")
                                                                       : QStringLiteral("HH:mm:ss"));
    // Access dates carry no time zone; as local times some would fall into a daylight-saving gap.
    // Dates outside what QDate reads stay as the engine's text.
    return date.isValid() && time.isValid() ? QVariant(QDateTime(date, time, Qt::UTC)) : QVariant(text);
}

} // namespace

// Type codes follow the declared column type. Sizes are set only for Text, Binary and Guid, and
// precision and scale only for Decimal.
ColumnDef AccessTypeMap::column(const accessdb::Column &column, bool unicodeText) const
{
    ColumnDef def;
    def.name = QString::fromStdString(column.name);
    switch (column.type()) {
    case ColumnType::Text:
        // m_unicode picks the wide code for the layer, while the length comes from the column and
        // the file's text storage flag.
        def.type = m_unicode ? ftWideString : ftString;
        def.size = column.textLength(unicodeText);
        break;
    case ColumnType::Memo:
        def.type = m_unicode ? ftWideMemo : ftMemo;
        break;
    case ColumnType::Boolean:
        def.type = ftBoolean;
        break;
    case ColumnType::Byte:
    case ColumnType::Integer:
        def.type = ftSmallint;
        break;
    case ColumnType::Long:
        // Only a Long column flagged as AutoNumber becomes ftAutoInc; any other Long is ftInteger.
        def.type = column.isAutoNumber() ? ftAutoInc : ftInteger;
        break;
    case ColumnType::BigInt:
        def.type = ftLargeint;
        break;
    case ColumnType::Single:
    case ColumnType::Double:
        def.type = ftFloat;
        break;
    case ColumnType::Currency:
        def.type = ftCurrency;
        break;
    case ColumnType::Decimal:
        def.type = ftFMTBcd;
        def.precision = column.precision;
        def.scale = column.scale;
        break;
    case ColumnType::DateTime:
        def.type = ftDateTime;
        break;
    case ColumnType::ExtendedDateTime:
        def.type = ftTimeStamp;
        break;
    case ColumnType::Binary:
        // Fixed-length binary gets ftBytes and variable-length ftVarBytes, both sized by the
        // column's declared length.
        def.type = column.isFixedLength() ? ftBytes : ftVarBytes;
        def.size = column.length;
        break;
    case ColumnType::Guid:
        def.type = ftGuid;
        def.size = 38;
        break;
    case ColumnType::Complex:
        def.type = ftInteger;
        break;
    default:
        def.type = ftBlob;
        break;
    }
    return def;
}

ColumnDef AccessTypeMap::columnForValue(const QString &name, const accessdb::Value &value) const
{
    struct Visitor
    {
        FieldType string;
        FieldType operator()(std::monostate) const { return string; }
        FieldType operator()(bool) const { return ftBoolean; }
        FieldType operator()(std::int64_t v) const
        {
            // Values within the 32-bit range give ftInteger; for example 3000000000 exceeds
            // 2147483647 and gives ftLargeint.
            return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max() ? ftInteger
                                                                                                       : ftLargeint;
        }
        FieldType operator()(float) const { return ftFloat; }
        FieldType operator()(double) const { return ftFloat; }
        FieldType operator()(const std::string &) const { return string; }
        FieldType operator()(const accessdb::Binary &) const { return ftBlob; }
        FieldType operator()(const accessdb::Decimal &) const { return ftFMTBcd; }
        FieldType operator()(const accessdb::DateTime &) const { return ftDateTime; }
        FieldType operator()(const accessdb::ExtendedDateTime &) const { return ftTimeStamp; }
        FieldType operator()(const accessdb::Guid &) const { return ftGuid; }
    };
    ColumnDef def;
    def.name = name;
    // The visitor carries the string code chosen by m_unicode, used both for text values and for a
    // NULL first value.
    def.type = std::visit(Visitor{m_unicode ? ftWideString : ftString}, value);
    return def;
}

QVariant AccessTypeMap::value(const accessdb::Value &value)
{
    struct Visitor
    {
        QVariant operator()(std::monostate) const { return QVariant(); }
        QVariant operator()(bool v) const { return v; }
        QVariant operator()(std::int64_t v) const { return QVariant::fromValue<qint64>(v); }
        QVariant operator()(float v) const { return shortestDouble(v); }
        QVariant operator()(double v) const { return v; }
        QVariant operator()(const std::string &v) const { return QString::fromStdString(v); }
        QVariant operator()(const accessdb::Binary &v) const
        {
            // A zero-length value is still a value, never NULL.
            return v.empty() ? QByteArray("")
                             : QByteArray(reinterpret_cast<const char *>(v.data()), static_cast<qsizetype>(v.size()));
        }
        QVariant operator()(const accessdb::Decimal &v) const { return QString::fromStdString(v.text); }
        QVariant operator()(const accessdb::DateTime &v) const { return dateTimeValue(v); }
        QVariant operator()(const accessdb::ExtendedDateTime &v) const { return QString::fromStdString(v.text()); }
        QVariant operator()(const accessdb::Guid &v) const { return QString::fromStdString(v.text()); }
    };
    // Currency and Decimal come through as exact decimal text, and extended dates and GUIDs as the
    // engine's text; only plain Date/Time values are parsed into QDateTime.
    return std::visit(Visitor{}, value);
}

} // namespace dbc
