// The row sink of one conversion item.
#pragma once

#include "util/UObject.h"

#include <QList>
#include <QStringList>

class TTableStruct;

/// Receives one text value per destination column and writes the row. Calling order per item:
/// `BeforeWork`, per row `BeginRecord`, `SetValue` for every column and `Write`, then
/// `AfterWork`. Any call may raise an `Exception` with a message.
class TDataWriter : public TObject
{
public:
    ~TDataWriter() override = default;

    /// Destination column names, in the order in which values are passed.
    virtual QStringList GetFieldNames() const = 0;
    virtual void BeforeWork() {}
    virtual void AfterWork() {}
    virtual void BeginRecord() {}
    virtual void SetValue(int Index, const QString &Text) { Q_UNUSED(Index) Q_UNUSED(Text) }
    virtual void Write() {}
    virtual QString GetDestDesc() const { return QString(); }
    /// Ends a run that failed after `BeforeWork`: what is not durable is given up (rolled back)
    /// instead of being committed by `AfterWork`. Raises nothing.
    virtual void Abandon() {}
    /// Rows of the current run known to be durable in the destination; -1 when the writer
    /// cannot tell (every written row then counts).
    virtual int GetDurableCount() const { return -1; }
    virtual bool NeedInitBySourceTableStruct() const { return true; }
    virtual void InitBySourceTableStruct(TTableStruct *Struct) { Q_UNUSED(Struct) }
    virtual bool NeedReadSourceSample() const { return false; }
    /// Sample rows of the source, one list a row, as read for the preview.
    virtual void ReadSourceSample(const QList<QStringList> &Rows) { Q_UNUSED(Rows) }

    /// "DataWriter class " + class name + CR LF + " Desc: " + `GetDestDesc`.
    QString GetDescription() const;
    int GetFieldCount() const { return GetFieldNames().count(); }
};
