// The row loop of a conversion.
#pragma once

#include "engine/UConvertStatus.h"
#include "util/UObject.h"

#include <QElapsedTimer>

class Exception;

/// Initialise, start, move rows until the source ends or a stop test holds, end, clean up. The
/// stop tests run before every row: the user's stop, the maximum error count, the row limit.
/// Between rows the event loop gets a turn every few milliseconds, so that a stop request and
/// the progress display get through without a cost per row.
class TIterativeConverter : public TObject
{
public:
    TIterativeConverter();
    ~TIterativeConverter() override;

    /// Runs one item; `Cleanup` runs also when a step raises, and the error goes on to the caller.
    bool Execute();
    /// Ends the loop before the next row.
    void Stop() { FStopped = true; }
    bool IsStopped() const { return FStopped; }
    TConvertStatus &GetStatus() { return FStatus; }
    /// The loop step in progress ("HasNext", "ConvertOneRecord", "DoAfterConvertOneRecord",
    /// "Next"), for the report of a failed run.
    QString GetStepName() const { return QString::fromLatin1(FStepName); }
    int GetLoopRowCount() const { return FLoopRowCount; }
    /// How often the event loop may run during a conversion, in milliseconds.
    static constexpr int YieldIntervalMs = 10;

protected:
    virtual void Init() = 0;
    virtual void StartConvert();
    virtual void EndConvert() = 0;
    virtual void Cleanup() = 0;
    /// A step raised Error: settle what it leaves behind before `Cleanup`; may add to the
    /// message what the user must know (which rows are in the destination).
    virtual void AfterFailure(Exception &Error) { Q_UNUSED(Error) }
    virtual bool HasNext() = 0;
    virtual void Next() = 0;
    virtual void ConvertOneRecord() = 0;
    virtual bool IsTotalUnknown() { return FStatus.TotalRows == -1; }
    virtual void CalcTotalRows() = 0;
    virtual int GetRecordIndex() = 0;

    void DoAfterConvertOneRecord();
    bool ShouldStop();

    TConvertStatus FStatus;
    bool FStopped = false;
    int FMaxErrorCount = 0;
    int FLoggedErrors = 0;
    int FLoopRowCount = 0;
    // A constant text: the step changes four times a row, and a QString costs more to assign.
    const char *FStepName = "";

private:
    void RunLoop();
    void YieldToEventLoop();

    QElapsedTimer FYieldClock;
};
