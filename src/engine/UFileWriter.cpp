/*
 * Takes column names and types from the source structure, and expands the date placeholders of a
 * file name once, at the moment the name is set.
 */
#include "engine/UFileWriter.h"

#include "db/UTableStruct.h"

void TFileWriter::InitBySourceTableStruct(TTableStruct *Struct)
{
    FFieldNames = Struct->FieldNames;
    FFieldTypes = Struct->FieldTypes;
}

void TFileWriter::SetFileName(const QString &Name)
{
    FFileName = Name;
    // One reading of the clock: a name must not mix the parts of two seconds.
    FFilePath = Name.contains(QLatin1Char('#')) ? ExpandDatePlaceholders(Name, QDateTime::currentDateTime()) : Name;
}

QString TFileWriter::ExpandDatePlaceholders(const QString &Name, const QDateTime &Now)
{
    const QDate date = Now.date();
    const QTime time = Now.time();
    const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    QString result = Name;
    // The year is padded to four digits and the other parts to two with leading zeros, so month 3
    // gives "03". Matching ignores case, so "#YYYY#" is replaced too.
    result.replace(QStringLiteral("#yyyy#"), QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0')), Qt::CaseInsensitive);
    result.replace(QStringLiteral("#mm#"), two(date.month()), Qt::CaseInsensitive);
    result.replace(QStringLiteral("#dd#"), two(date.day()), Qt::CaseInsensitive);
    result.replace(QStringLiteral("#hh#"), two(time.hour()), Qt::CaseInsensitive);
    // "#mi#" is the minute, distinct from "#mm#", which is the month.
    result.replace(QStringLiteral("#mi#"), two(time.minute()), Qt::CaseInsensitive);
    result.replace(QStringLiteral("#ss#"), two(time.second()), Qt::CaseInsensitive);
    return result;
}
