/*
 * Resets, times and signals one item's run status: `Start` zeroes the counts and texts and stamps
 * the start time, and `Finish` stamps the end time, each then firing its event.
 */
#include "engine/UConvertStatus.h"

#include <QElapsedTimer>

double TConvertStatus::Now()
{
    // There is one clock per process, started on first use, so every time is milliseconds since
    // that first call and times from different statuses are comparable.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return static_cast<double>(clock.elapsed());
}

void TConvertStatus::Start()
{
    ConvertedRows = 0;
    ErrorCount = 0;
    Message.clear();
    LastError.clear();
    StartTime = Now();
    Fire(OnStart);
}

void TConvertStatus::Finish()
{
    EndTime = Now();
    Fire(OnEnd);
}

void TConvertStatus::FixTotal()
{
    // For example, 100 rows announced and 98 converted with no errors sets `TotalRows` to 98; with
    // any error, the announced total stays.
    if (ConvertedRows != TotalRows && ErrorCount == 0)
        TotalRows = ConvertedRows;
}

double TConvertStatus::GetElapsed() const
{
    return Now() - StartTime;
}
