/*
 * Converts a field's stored value into text, bytes, integer, double, Boolean or date-time.
 * writeText holds the per-type text formatting and asString wraps it. The integer, double and
 * Boolean conversions fall back to parsing that trimmed text, so any value with a text form
 * converts the same way. Failed conversions raise through conversionError, whose message carries
 * the field name and the value's text.
 */
#include "Field.h"

#include "ReusedText.h"
#include "util/Exception.h"

namespace dbc {

namespace {

// Milliseconds appear only when non-zero: 12:30:05 with 250 ms gives "12:30:05.250", with 0 ms
// "12:30:05".
QString timeText(const QTime &time)
{
    return time.toString(time.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

} // namespace

QString Field::asString() const
{
    QString text;
    writeText(text);
    return text;
}

void Field::writeText(QString &target) const
{
    if (m_null) {
        target = QString();
        return;
    }
    // Text and numbers, most values read, take no detour through QVariant's conversions.
    switch (m_value.typeId()) {
    case QMetaType::QString:
        target = *static_cast<const QString *>(m_value.constData());
        return;
    case QMetaType::LongLong:
        setNumberText(target, *static_cast<const qlonglong *>(m_value.constData()));
        return;
    case QMetaType::Double:
        setNumberText(target, *static_cast<const double *>(m_value.constData()));
        return;
    // Bytes go through setLatin1Text, one character per byte, so every byte value survives as a
    // character.
    case QMetaType::QByteArray: {
        const auto *bytes = static_cast<const QByteArray *>(m_value.constData());
        setLatin1Text(target, bytes->constData(), bytes->size());
        return;
    }
    case QMetaType::Bool:
        target = m_value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return;
    case QMetaType::QDate:
        target = m_value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        return;
    case QMetaType::QTime:
        target = timeText(m_value.toTime());
        return;
    case QMetaType::QDateTime: {
        const QDateTime dt = m_value.toDateTime();
        target = dt.date().toString(QStringLiteral("yyyy-MM-dd")) + u' ' + timeText(dt.time());
        return;
    }
    // Undecoded text shows its stored bytes read as UTF-8; any other type falls back to QVariant's
    // own text conversion.
    default:
        if (const UndecodedText *undecoded = undecodedText())
            target = QString::fromUtf8(undecoded->bytes);
        else
            target = m_value.toString();
        return;
    }
}

QByteArray Field::asBytes() const
{
    // Bytes come back untouched and undecoded text as it was stored; only the remaining types pass
    // through the text form, so the number 42 gives the two bytes of "42".
    if (m_value.typeId() == QMetaType::QByteArray)
        return m_value.toByteArray();
    if (const UndecodedText *undecoded = undecodedText())
        return undecoded->bytes;
    return asString().toUtf8();
}

qint64 Field::asLargeInt() const
{
    if (m_null)
        return 0;
    if (m_value.typeId() == QMetaType::Double) {
        const double d = m_value.toDouble();
        // A double must be whole: 3.0 converts to 3, while 2.5 truncates to 2, fails the round
        // trip and raises.
        if (d != static_cast<double>(static_cast<qint64>(d)))
            conversionError("an integer");
        return static_cast<qint64>(d);
    }
    if (m_value.typeId() == QMetaType::Bool)
        return m_value.toBool() ? 1 : 0;
    // Integers and text are parsed from the trimmed text form, so " 42 " gives 42 and "4.2"
    // raises.
    bool ok = false;
    const qint64 v = asString().trimmed().toLongLong(&ok);
    if (!ok)
        conversionError("an integer");
    return v;
}

double Field::asFloat() const
{
    if (m_null)
        return 0;
    if (m_value.typeId() == QMetaType::Bool)
        return m_value.toBool() ? 1 : 0;
    bool ok = false;
    const double v = asString().trimmed().toDouble(&ok);
    if (!ok)
        conversionError("a number");
    return v;
}

bool Field::asBoolean() const
{
    if (m_null)
        return false;
    switch (m_value.typeId()) {
    case QMetaType::Bool:
        return m_value.toBool();
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return m_value.toDouble() != 0;
    // Text is tried as a number first: "0.0" is false and "1.5" true. Other text is true only when
    // it reads "true" in any case, so "yes" is false.
    default: {
        const QString text = asString().trimmed();
        bool isNumber = false;
        const double number = text.toDouble(&isNumber);
        return isNumber ? number != 0 : text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    }
}

QDateTime Field::asDateTime() const
{
    switch (m_value.typeId()) {
    case QMetaType::QDateTime:
        return m_value.toDateTime();
    case QMetaType::QDate:
        // A date becomes its midnight in UTC; a time lands on the fixed day the header names, also
        // in UTC.
        return m_value.toDate().startOfDay(Qt::UTC);
    case QMetaType::QTime:
        return QDateTime(QDate(1899, 12, 30), m_value.toTime(), Qt::UTC);
    default:
        return QDateTime();
    }
}

void Field::conversionError(const char *target) const
{
    throw Exception(QStringLiteral("Field '%1': the value '%2' is not %3")
                        .arg(name(), asString(), QLatin1String(target)));
}

} // namespace dbc
