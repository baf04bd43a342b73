/*
 * Keeps per-session counters and forwards them to a progress monitor: Start resets them,
 * SetItemCount sets the bar's maximum, and the SetItem, SetStatus and SetDestination calls for an
 * item move the bar only once both its name and its destination are known.
 */
#include "engine/UProgressBatchOutputer.h"

#include "engine/UConvertStatus.h"

void TProgressBatchOutputer::Bind(TProgressView *View, const QString &Unit)
{
    FMonitor.Bind(View);
    FMonitor.SetUnit(Unit);
    FMonitor.SetStep(1);
}

void TProgressBatchOutputer::Start()
{
    FMonitor.Reset();
    FMonitor.SetStartTime(TConvertStatus::Now());
    FItemName.clear();
    FDestinationName.clear();
    FDoneCount = 0;
    FConvertedCount = 0;
}

void TProgressBatchOutputer::SetItemCount(int Count)
{
    FMonitor.SetMax(Count);
    FItemCount = Count;
}

void TProgressBatchOutputer::SetItem(const QString &Name)
{
    FItemName = Name;
    // A new item clears the previous destination, so Refresh waits for this item's own
    // destination.
    FDestinationName.clear();
    FConvertedCount = 0;
}

void TProgressBatchOutputer::SetStatus(const QString &Text)
{
    // Any status text other than "Failed", an empty one included, counts the item; a failed item
    // still refreshes, at the old count.
    if (Text != QLatin1String("Failed"))
        ++FDoneCount;
    Refresh();
}

void TProgressBatchOutputer::SetConvertedCount(int Count)
{
    FConvertedCount = Count;
    Refresh();
}

void TProgressBatchOutputer::SetDestination(const QString &Name)
{
    FDestinationName = Name;
    Refresh();
}

void TProgressBatchOutputer::Refresh()
{
    // The display moves once an item is complete, which its destination name marks.
    if (!FItemName.isEmpty() && !FDestinationName.isEmpty())
        FMonitor.Progress(FDoneCount);
}

void TProgressBatchOutputer::SetTotalRecords(int Count)
{
    FMonitor.AppendMessage(QStringLiteral("Total Records: ") + QString::number(Count));
}

void TProgressBatchOutputer::ShowMessage(const QString &Text)
{
    FMonitor.SetNotify(Text);
}
