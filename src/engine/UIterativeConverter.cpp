/*
 * Drives the conversion loop. Execute runs Init, StartConvert, the row loop and EndConvert in that
 * order, and Cleanup runs on every path. The loop checks the stop conditions before each row, and
 * after each row it updates progress and may give the event loop a turn.
 */
#include "engine/UIterativeConverter.h"

#include "log/ULog.h"
#include "util/Exception.h"

#include <QCoreApplication>

TIterativeConverter::TIterativeConverter() = default;
TIterativeConverter::~TIterativeConverter() = default;

bool TIterativeConverter::Execute()
{
    try {
        Init();
        StartConvert();
        RunLoop();
        EndConvert();
    } catch (Exception &error) {
        AfterFailure(error);
        Cleanup();
        throw;
    } catch (...) {
        Cleanup();
        throw;
    }
    Cleanup();
    return true;
}

void TIterativeConverter::StartConvert()
{
    FStopped = false;
    FLoggedErrors = 0;
    CalcTotalRows();
    FStatus.Start();
}

void TIterativeConverter::RunLoop()
{
    FLoopRowCount = 0;
    FYieldClock.start();
    FStepName = "HasNext";
    while (HasNext() && !ShouldStop()) {
        FStepName = "ConvertOneRecord";
        ConvertOneRecord();
        FStepName = "DoAfterConvertOneRecord";
        DoAfterConvertOneRecord();
        FStepName = "Next";
        Next();
        ++FLoopRowCount;
        FStepName = "HasNext";
    }
}

bool TIterativeConverter::ShouldStop()
{
    if (FStopped)
        return true;
    // The limit applies only once it is passed: with FMaxErrorCount 10 the loop stops after 11
    // errors; 0 or less disables it.
    if (FMaxErrorCount > 0 && FMaxErrorCount < FStatus.ErrorCount) {
        FStatus.Message = QStringLiteral("Maxinum error count (") + QString::number(FMaxErrorCount)
                          + QStringLiteral(") exceeded. ");
        TLog::Global()->Info(FStatus.Message);
        FStatus.FireMessage();
        return true;
    }
    // With a known total, a row index above it stops the loop, e.g. total 100 stops before row
    // 101.
    return !IsTotalUnknown() && GetRecordIndex() > FStatus.TotalRows;
}

void TIterativeConverter::DoAfterConvertOneRecord()
{
    // Converted rows are estimated as the current row index minus the errors, never below 0.
    FStatus.ConvertedRows = qMax(0, GetRecordIndex() - FStatus.ErrorCount);
    FStatus.FireProgress();
    YieldToEventLoop();
}

void TIterativeConverter::YieldToEventLoop()
{
    // Running the event loop after every row would cost more than converting the row; a turn
    // every few milliseconds keeps the display live and lets a stop request in before the next
    // row.
    if (FYieldClock.elapsed() < YieldIntervalMs)
        return;
    FYieldClock.restart();
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}
