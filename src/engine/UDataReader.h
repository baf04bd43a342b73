// The row source of one conversion item.
#pragma once

#include "util/UObject.h"

#include <QString>

/// Rows read one at a time, every value as text. Row indexes are 1-based: 0 before the first
/// open, 1 after `Open`, one more after each `Next`. Column indexes are 0-based.
class TDataReader : public TObject
{
public:
    ~TDataReader() override = default;

    virtual int GetRowIndex() const { return FRowIndex; }
    /// " Row " + the row index; error texts put it right after "at" or "at:".
    virtual QString GetPositionDesc() const;
    /// Whether rejected rows get a header line; no reader of this program sets it.
    virtual bool GetStateFlag() const { return FStateFlag; }
    virtual QString GetDescription() const;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void Reopen() { Open(); }
    /// Opens for a preview of about Count rows; readers that cannot limit read everything.
    virtual void OpenFirst(int Count);
    /// Moves forward to row Index; never moves backwards.
    virtual void GotoIndex(int Index) = 0;
    /// True while the current row exists.
    virtual bool HasNext() = 0;
    virtual void Next() = 0;
    virtual QString GetFieldName(int Index) = 0;
    /// The value of column Index in the current row as it is displayed.
    virtual QString GetValue(int Index) = 0;
    /// The value that goes to the writer (a large object may become the path it was saved to).
    virtual QString FilteredValue(int Index) { return GetValue(Index); }
    /// Rows of the source, or -1 when they could not be counted.
    virtual int GetTotalRows() const = 0;
    virtual int GetFieldCount() const = 0;
    virtual bool IsTotalUnknown() const { return false; }
    virtual QString GetSourceDesc() const = 0;
    /// Where rows rejected while reading this source are kept.
    virtual QString GetBadFileName() const = 0;

protected:
    int FRowIndex = 0;
    bool FStateFlag = false;
};
