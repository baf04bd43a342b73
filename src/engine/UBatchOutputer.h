// Reports the items of a several-item session.
#pragma once

#include "util/UObject.h"

#include <QString>

/// Told by the session executor about each item: its name, outcome ("Success", "Partly",
/// "Failed"), converted rows and destination.
class TBatchOutputer : public TObject
{
public:
    virtual void SetItem(const QString &Name) = 0;
    virtual void SetStatus(const QString &Text) = 0;
    virtual void SetConvertedCount(int Count) = 0;
    virtual void SetDestination(const QString &Name) = 0;
    virtual void Start() = 0;
    virtual void SetItemCount(int Count) = 0;
    virtual void SetTotalRecords(int Count) = 0;
    virtual void ShowMessage(const QString &Text) = 0;
};
