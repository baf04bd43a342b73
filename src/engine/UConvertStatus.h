// Counts, times and messages of one item's run.
#pragma once

#include <QString>

#include <functional>

/// What the outputers watch. Events are called with the status; an empty slot is skipped.
class TConvertStatus
{
public:
    using TStatusEvent = std::function<void(TConvertStatus &)>;

    TStatusEvent OnStart;
    TStatusEvent OnEnd;
    TStatusEvent OnError;
    TStatusEvent OnMessage;
    TStatusEvent OnProgress;

    /// -1 when the reader could not count.
    int TotalRows = 0;
    int ConvertedRows = 0;
    int ErrorCount = 0;
    /// Millisecond tick counts.
    double StartTime = 0;
    double EndTime = 0;
    QString Message;
    QString LastError;
    QString SourceDesc;
    QString DestDesc;

    /// Zero counts, empty texts, start time now, then OnStart.
    void Start();
    /// End time now, then OnEnd.
    void Finish();
    void FireError() { Fire(OnError); }
    void FireMessage() { Fire(OnMessage); }
    void FireProgress() { Fire(OnProgress); }
    /// A run without errors that counted otherwise than announced: the count is the truth.
    void FixTotal();
    /// Milliseconds since `Start`.
    double GetElapsed() const;

    /// The monotonic millisecond clock the times are read from.
    static double Now();

private:
    void Fire(const TStatusEvent &Event)
    {
        if (Event)
            Event(*this);
    }
};
