/*
 * Groups dbc field type codes into large-object, date-time and numeric classes with plain
 * comparisons. FieldToText writes date and time values in fixed layouts and uses the field's own
 * text for everything else.
 */
#include "ddl/UFieldTypeUtil.h"

#include "platform/dbc/Field.h"

#include <QDateTime>

using namespace dbc;

bool IsBinaryLob(FieldType Type)
{
    return Type == ftVarBytes || Type == ftBlob || Type == ftGraphic || Type == ftOraBlob;
}

bool IsTextLob(FieldType Type)
{
    return Type == ftMemo || Type == ftFmtMemo || Type == ftOraClob || Type == ftWideMemo;
}

bool IsLob(FieldType Type)
{
    return IsBinaryLob(Type) || IsTextLob(Type);
}

bool IsDateTimeType(FieldType Type)
{
    return Type == ftDate || Type == ftTime || Type == ftDateTime || Type == ftTimeStamp
           || Type == ftTimeStampOffset;
}

bool IsNumberType(FieldType Type)
{
    switch (Type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftShortint:
        return true;
    default:
        return false;
    }
}

namespace {

// The offset from UTC as hours and minutes, "02:00" or "-05:30"; the sign stands before the
// hours also when they are zero ("-00:30").
QString OffsetText(int OffsetSeconds)
{
    // The sign is taken from the seconds and the magnitude from their absolute value; for example,
    // -19800 seconds gives 330 minutes, which becomes "-05:30".
    const int minutes = qAbs(OffsetSeconds) / 60;
    return QString::asprintf("%s%.2d:%.2d", OffsetSeconds < 0 ? "-" : "", minutes / 60,
                             minutes % 60);
}

} // namespace

QString FieldToText(const Field &Field)
{
    const QDateTime value = Field.asDateTime();
    // asDateTime is read before the null check, but its value is used only for a non-null field
    // that holds a valid date-time.
    if (Field.isNull() || !value.isValid())
        return Field.asString();
    const QDate date = value.date();
    const QTime time = value.time();
    switch (Field.dataType()) {
    case ftDate:
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    case ftTime:
        return time.toString(QStringLiteral("hh:mm:ss"));
    case ftDateTime:
        return value.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case ftTimeStamp:
    // %.4d pads a year with zeros to four digits, so year 987 prints as "0987" and the layout
    // keeps a fixed width.
    case ftTimeStampOffset: {
        // Milliseconds keep three digits: ".5" would read back as half a second, not 5 ms.
        QString text = QString::asprintf("%.4d-%.2d-%.2d %.2d:%.2d:%.2d.%.3d", date.year(),
                                         date.month(), date.day(), time.hour(), time.minute(),
                                         time.second(), time.msec());
        if (Field.dataType() == ftTimeStampOffset)
            text += QLatin1Char(' ') + OffsetText(value.offsetFromUtc());
        return text;
    }
    default:
        return Field.asString();
    }
}
