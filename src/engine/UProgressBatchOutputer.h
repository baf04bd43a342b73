// Reports the items of a several-item session on a progress display over items.
#pragma once

#include "engine/UBatchOutputer.h"
#include "engine/UGUIProgressMonitor.h"

/// The bar counts the items that were not "Failed"; the message line tells items done, elapsed
/// and remaining time of the whole session, and at the end the session's total records.
class TProgressBatchOutputer : public TBatchOutputer
{
public:
    /// View is not owned; Unit is the session kind's item word (for example "tables").
    void Bind(TProgressView *View, const QString &Unit);
    TGUIProgressMonitor &GetMonitor() { return FMonitor; }

    void SetItem(const QString &Name) override;
    /// Anything but "Failed" counts the item as done.
    void SetStatus(const QString &Text) override;
    void SetConvertedCount(int Count) override;
    void SetDestination(const QString &Name) override;
    void Start() override;
    void SetItemCount(int Count) override;
    void SetTotalRecords(int Count) override;
    void ShowMessage(const QString &Text) override;

    int GetDoneCount() const { return FDoneCount; }
    int GetConvertedCount() const { return FConvertedCount; }
    int GetItemCount() const { return FItemCount; }

private:
    void Refresh();

    TGUIProgressMonitor FMonitor;
    QString FItemName;
    QString FDestinationName;
    int FDoneCount = 0;
    int FConvertedCount = 0;
    int FItemCount = 0;
};
