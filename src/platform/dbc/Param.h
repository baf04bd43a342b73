// One named parameter of a statement.
#pragma once

#include "FieldType.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

class QIODevice;

namespace dbc {

/// Which way a parameter's value travels.
enum class ParamDirection { Unknown, Input, Output, InputOutput, Result };

/// A statement parameter ":name": a field type code, a direction and a value. The setters give
/// the parameter the type that belongs to the value, as the setter's name says; `setDataType`
/// changes the code alone. A cleared parameter is NULL and keeps its type.
class Param
{
public:
    explicit Param(QString name) : m_name(std::move(name)) {}

    const QString &name() const { return m_name; }

    FieldType dataType() const { return m_dataType; }
    void setDataType(FieldType type) { m_dataType = type; }

    ParamDirection direction() const { return m_direction; }
    void setDirection(ParamDirection direction) { m_direction = direction; }

    /// The setters never store a NULL of some type, so a NULL parameter is one without a value.
    bool isNull() const { return !m_value.isValid(); }
    /// The value: QString, qint64, double, bool or QByteArray; null for NULL.
    const QVariant &value() const { return m_value; }

    /// Makes the value NULL, keeping the type.
    void clear() { m_value = QVariant(); }
    /// NULL of the given type.
    void setNull(FieldType type);
    void setAsString(const QString &value);
    void setAsWideString(const QString &value);
    /// Type ftInteger, or ftLargeint when the value does not fit 32 bits.
    void setAsInteger(qint64 value);
    void setAsFloat(double value);
    void setAsBoolean(bool value);
    /// Bytes of a binary type (ftBlob unless told otherwise).
    void setAsBytes(const QByteArray &value, FieldType type = ftBlob);

    /// Reads the rest of `stream` as a large value of type `blobType`. Text types take the bytes
    /// as text: ftWideMemo as UTF-16 (little-endian, the order the program writes), the other
    /// text types (ftMemo, ftFmtMemo, ftOraClob…) in the local 8-bit encoding, which is UTF-8 on
    /// Linux, so no character is lost. Every other type keeps the bytes as they are.
    void loadFromStream(QIODevice &stream, FieldType blobType);

private:
    QString m_name;
    FieldType m_dataType = ftUnknown;
    ParamDirection m_direction = ParamDirection::Unknown;
    QVariant m_value;
};

} // namespace dbc
