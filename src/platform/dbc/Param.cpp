#include "Param.h"

#include <QIODevice>

#include <limits>

namespace dbc {

void Param::setNull(FieldType type)
{
    m_dataType = type;
    m_value = QVariant();
}

// The setters reuse the value's storage when it already holds the same type, as it does
// when a prepared statement is bound row after row.
void Param::setAsString(const QString &value)
{
    m_dataType = ftString;
    m_value.setValue(value);
}

void Param::setAsWideString(const QString &value)
{
    m_dataType = ftWideString;
    m_value.setValue(value);
}

void Param::setAsInteger(qint64 value)
{
    const bool fits32 = value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
    m_dataType = fits32 ? ftInteger : ftLargeint;
    m_value.setValue(value);
}

void Param::setAsFloat(double value)
{
    m_dataType = ftFloat;
    m_value.setValue(value);
}

void Param::setAsBoolean(bool value)
{
    m_dataType = ftBoolean;
    m_value.setValue(value);
}

void Param::setAsBytes(const QByteArray &value, FieldType type)
{
    m_dataType = type;
    // An empty byte array must still be a value, not NULL.
    m_value = value.isNull() ? QVariant(QByteArray("")) : QVariant(value);
}

void Param::loadFromStream(QIODevice &stream, FieldType blobType)
{
    const QByteArray bytes = stream.readAll();
    m_dataType = blobType;
    switch (blobType) {
    case ftWideMemo:
        m_value = QString(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2);
        break;
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob:
        m_value = QString::fromLocal8Bit(bytes);
        break;
    default:
        setAsBytes(bytes, blobType);
        break;
    }
}

} // namespace dbc
