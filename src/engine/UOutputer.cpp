/*
 * Sends each run line to the output file, standard error or both, and formats the elapsed and
 * remaining times used in summary lines.
 */
#include "engine/UOutputer.h"

#include "log/ULog.h"

#include <QDateTime>

#include <cmath>
#include <cstdio>

void TOutputer::Output(const QString &Text)
{
    if (!FOutputFile.isEmpty())
        WriteLogLine(FOutputFile, Text);
    if (FStdErr)
        WriteStdErrLine(Text);
}

void TOutputer::WriteStdErrLine(const QString &Text)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss:zzz"));
    const QByteArray line = (u'[' + stamp + QStringLiteral("] ") + Text + u'\n').toUtf8();
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
    // Flushed at once so the line is out even if the process ends right after.
    std::fflush(stderr);
}

QString TOutputer::ElapsedText(double Milliseconds)
{
    // The fraction of a millisecond is dropped before splitting: 3,725,400 ms gives 1 hour, 2
    // minutes and 5.4 s, rounded to 5, so 01:02:05.
    const qint64 ms = static_cast<qint64>(Milliseconds);
    const qint64 hours = ms / 3600000;
    const qint64 rest1 = ms - hours * 3600000;
    const qint64 minutes = rest1 / 60000;
    const double rest2 = static_cast<double>(rest1 - minutes * 60000);
    const long long seconds = std::llrint(rest2 / 1000.0); // the default rounding: half to even
    return QString::asprintf("%.2lld:%.2lld:%.2lld", static_cast<long long>(hours),
                             static_cast<long long>(minutes), seconds);
}

double TOutputer::RemainingTime(double Elapsed, int Count, int Total)
{
    if (Count == 0 || Total == 0)
        return 0;
    // For example 30 s spent on 25 of 100 rows leaves 30 × 100 / 25 − 30 = 90 s.
    return Elapsed * Total / Count - Elapsed;
}
