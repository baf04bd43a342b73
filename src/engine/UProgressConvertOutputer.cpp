/*
 * Connects conversion status events to a progress monitor and an output memo. Bind comes first: it
 * attaches the view and the two memo callbacks. After that, DoStart sizes the bar from the total
 * row count, DoProgress moves it, and DoEnd shows a summary line and any notice. Every text goes
 * through Output, so the memo and the base outputer receive the same lines.
 */
#include "engine/UProgressConvertOutputer.h"

#include "engine/UConvertStatus.h"

void TProgressConvertOutputer::Bind(TProgressView *View, TAppendLine AppendLine, TClearLines ClearLines)
{
    FMonitor.Bind(View);
    FAppendLine = std::move(AppendLine);
    FClearLines = std::move(ClearLines);
}

// Worked values: 50 rows gives step 1, 250 rows gives (250+99)/100 = 3, 10,000 rows gives 100, and
// anything above 10,000 gives 100.
int TProgressConvertOutputer::StepFor(int Total)
{
    if (Total < 100)
        return 1;
    if (Total <= 10000)
        return (Total + 99) / 100;
    return 100;
}

void TProgressConvertOutputer::Clear()
{
    if (FClearLines)
        FClearLines();
    FMonitor.Reset();
}

// The memo callback receives the text before the base outputer handles it.
void TProgressConvertOutputer::Output(const QString &Text)
{
    if (FAppendLine)
        FAppendLine(Text);
    TConvertOutputer::Output(Text);
}

void TProgressConvertOutputer::DoError()
{
    Output(FStatus->LastError);
}

void TProgressConvertOutputer::DoStart()
{
    FMonitor.SetStartTime(TConvertStatus::Now());
    FMonitor.SetMax(FStatus->TotalRows);
    FMonitor.SetStep(StepFor(FStatus->TotalRows));
    FMonitor.Progress(0);
}

void TProgressConvertOutputer::DoProgress()
{
    FMonitor.Progress(FStatus->ConvertedRows);
}

void TProgressConvertOutputer::DoEnd()
{
    FMonitor.SetMax(FStatus->TotalRows);
    FMonitor.SetFinal(FStatus->ConvertedRows);
    // The summary reads as rows, then elapsed time, then the source and destination (only when
    // both descriptions exist), then the count of failed rows (only when there are any).
    QString line = QString::number(FStatus->ConvertedRows) + QStringLiteral(" records") + QStringLiteral(",    Elapsed: ")
                   + ElapsedText(FStatus->EndTime - FStatus->StartTime);
    if (!FStatus->SourceDesc.isEmpty() && !FStatus->DestDesc.isEmpty())
        line += QStringLiteral(".    ") + FStatus->SourceDesc + QStringLiteral(",    ") + FStatus->DestDesc;
    line += QStringLiteral(".    ");
    if (FStatus->ErrorCount > 0)
        line += QString::number(FStatus->ErrorCount) + QStringLiteral(" rows can not convert.");
    FMonitor.SetMessage(line);
    Output(line);
    // The notice starts with a pointer to the log when an error was recorded, then adds the status
    // message. It is set only when the result is not empty.
    QString notice;
    if (!FStatus->LastError.isEmpty())
        notice = QStringLiteral("Error, please see log.    ");
    notice += FStatus->Message;
    if (!notice.isEmpty())
        FMonitor.SetNotify(notice);
}
