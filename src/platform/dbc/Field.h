// One field of a data set's current row.
#pragma once

#include "ColumnDef.h"
#include "UndecodedText.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace dbc {

/// A column of a data set together with its value in the current row. The value keeps the type
/// the provider read (integer, double, text, bytes, date-time…); the accessors convert it.
///
/// The text form (`asString`) is what travels between reader and writer, so it never loses
/// anything the database holds: numbers in the shortest form that reads back to the same value
/// and in the C locale, bytes as one Latin-1 character per byte, dates in ISO order.
class Field
{
public:
    explicit Field(ColumnDef column) : m_column(std::move(column)) {}

    const QString &name() const { return m_column.name; }
    FieldType dataType() const { return m_column.type; }
    /// Declared length of strings and binary strings; 0 when none was declared.
    int size() const { return m_column.size; }
    int precision() const { return m_column.precision; }
    int scale() const { return m_column.scale; }
    /// See `ColumnDef::declaredType`.
    FieldType declaredType() const { return m_column.declaredType; }

    bool isNull() const { return m_null; }
    const QVariant &value() const { return m_value; }

    /// The value as text; empty for NULL. Undecoded text shows what the decoder reads of it, with
    /// U+FFFD for what it cannot read: fit for display, not for copying.
    QString asString() const;
    /// The same text as `asString`, written into `target`, whose storage is reused when nothing
    /// else shares it: a reader that asks for every row's text keeps one string per column.
    void writeText(QString &target) const;
    /// The value's bytes: bytes as they are, text in UTF-8 (undecoded text as stored), other
    /// values in their text form.
    QByteArray asBytes() const;
    /// The value when it is text whose stored bytes do not decode; nullptr for any other value.
    const UndecodedText *undecodedText() const
    {
        return m_value.metaType() == QMetaType::fromType<UndecodedText>()
                   ? static_cast<const UndecodedText *>(m_value.constData())
                   : nullptr;
    }
    /// The value as a 64-bit integer; raises an `Exception` when it is not a whole number.
    qint64 asLargeInt() const;
    /// The value as a double; raises an `Exception` when it is not a number.
    double asFloat() const;
    /// True for a non-zero number (also as text) or the text "True" (any case); false otherwise.
    bool asBoolean() const;
    /// The value as a date-time (dates at midnight, times on 1899-12-30), in UTC because stored
    /// dates carry no time zone; invalid when the value is not a date, a time or a date-time.
    QDateTime asDateTime() const;

    /// Sets the current row's value; used by the data set that owns the field.
    void setValue(const QVariant &value)
    {
        m_value = value;
        m_null = m_value.isNull();
    }
    /// Takes `value` as the current row's value and leaves the previous value in its place, so
    /// that the data set reads its next row into storage that is already there.
    void swapValue(QVariant &value) noexcept
    {
        m_value.swap(value);
        m_null = m_value.isNull();
    }

private:
    [[noreturn]] void conversionError(const char *target) const;

    ColumnDef m_column;
    QVariant m_value;
    bool m_null = true; ///< asked for every value read, and QVariant answers through a call
};

} // namespace dbc
