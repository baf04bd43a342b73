/*
 * Drives a bound progress view from a conversion's row counts. SetMax fixes the total or switches
 * to indeterminate mode. Progress shows only counts that are multiples of the step and writes the
 * bar position, the percent and the count, elapsed and remaining line. SetFinal settles the bar at
 * the end. With no view bound, every display call is skipped.
 */
#include "engine/UGUIProgressMonitor.h"

#include "engine/UConvertStatus.h"
#include "engine/UOutputer.h"
#include "engine/UProgressView.h"

void TGUIProgressMonitor::Bind(TProgressView *View)
{
    FView = View;
    FUnit = QStringLiteral("records");
    Reset();
}

void TGUIProgressMonitor::SetMax(int Total)
{
    FTotal = Total;
    // Only -1 marks an unknown total; any other value, including 0, becomes the bar's maximum.
    FIndeterminate = Total == -1;
    if (FView != nullptr)
        FView->SetBarMaximum(FIndeterminate ? 0 : Total);
}

void TGUIProgressMonitor::SetPosition(int Count)
{
    if (FView == nullptr)
        return;
    // With an unknown total the maximum stays one past the count so the bar never looks full, e.g.
    // count 41 gives maximum 42.
    if (FIndeterminate)
        FView->SetBarMaximum(Count + 1);
    // Clamping keeps a negative count, or one beyond the total, inside 0..maximum.
    FView->SetBarPosition(qBound(0, Count, FView->GetBarMaximum()));
}

QString TGUIProgressMonitor::PercentText(int Count, int Total)
{
    return QString::asprintf("%.0f %%", Count * 100.0 / Total);
}

void TGUIProgressMonitor::Progress(int Count)
{
    // A step of 0 is taken as 1 to avoid a modulo by zero; with step 50, count 120 is skipped and
    // 150 is shown.
    const int step = FStep == 0 ? 1 : FStep;
    if (Count % step != 0)
        return;
    SetPosition(Count);
    QString totalText;
    // Without a positive total no percent is shown and the total reads "> count", e.g. "> 300".
    if (FTotal > 0) {
        if (FView != nullptr)
            FView->SetPercentText(PercentText(Count, FTotal));
        totalText = QString::number(FTotal);
    } else {
        totalText = QStringLiteral("> ") + QString::number(Count);
    }
    const double elapsed = TConvertStatus::Now() - FStartTime;
    SetMessage(QString::number(Count) + QLatin1Char(' ') + FUnit + QStringLiteral(" / ") + totalText + QLatin1Char(' ')
               + FUnit + QStringLiteral("    Elapsed: ") + TOutputer::ElapsedText(elapsed) + QStringLiteral("    Remaining: ")
               + TOutputer::ElapsedText(TOutputer::RemainingTime(elapsed, Count, FTotal)));
}

void TGUIProgressMonitor::SetFinal(int Count)
{
    SetPosition(Count);
    if (FView == nullptr)
        return;
    if (FIndeterminate)
        FView->SetBarMaximum(Count);
    if (FTotal > 0)
        FView->SetPercentText(PercentText(Count, FTotal));
}

void TGUIProgressMonitor::Reset()
{
    if (FView == nullptr)
        return;
    FView->SetBarPosition(0);
    FView->SetMessageText(QString());
    FView->SetPercentText(QString());
    FView->SetNotifyText(QString());
}

void TGUIProgressMonitor::SetNotify(const QString &Text)
{
    if (FView != nullptr)
        FView->SetNotifyText(Text);
}

void TGUIProgressMonitor::SetMessage(const QString &Text)
{
    if (FView != nullptr)
        FView->SetMessageText(Text);
}

void TGUIProgressMonitor::AppendMessage(const QString &Text)
{
    // Appends after four spaces; with no view the current text counts as empty and SetMessage then
    // does nothing.
    SetMessage((FView != nullptr ? FView->GetMessageText() : QString()) + QStringLiteral("    ") + Text);
}
