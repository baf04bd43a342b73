// The row loop bound to a convert item.
#pragma once

#include "engine/UIterativeConverter.h"

#include <deque>

class TBadFileCreator;
class TConvertItem;
class TDataReader;
class TDataWriter;

/// Moves the rows of one convert item from its reader into its writer, column by column. A row
/// that fails to read, set or write is counted and reported; set and write failures also go to
/// the bad file. Only the program's own `Exception` is caught per row: anything else is a fault
/// and ends the item.
class TGridDataConverter : public TIterativeConverter
{
public:
    /// The item to run (not owned); set before `Execute`.
    void SetConvertItem(TConvertItem *Item) { FItem = Item; }
    TConvertItem *GetConvertItem() const { return FItem; }

protected:
    void Init() override;
    void StartConvert() override;
    void EndConvert() override;
    void Cleanup() override;
    /// The writer gives up what is not durable; the message gets how many rows of the item are
    /// in the destination and from which source row on nothing is.
    void AfterFailure(Exception &Error) override;
    bool HasNext() override;
    void Next() override;
    void ConvertOneRecord() override;
    bool IsTotalUnknown() override;
    void CalcTotalRows() override;
    int GetRecordIndex() override;

private:
    void ReadError(const QString &Message);
    void SetValueError(int Index, const QString &Value, const QString &Message);
    void WriteError(const QString &Message);
    void ReportError(const QString &Text, const QString &Message);
    void ReportException(const QString &Message);
    void Written();
    // "Rows in the destination file: ..." after a failure, or empty when nothing was written.
    QString DurableRowsNote();

    TConvertItem *FItem = nullptr;
    TDataReader *FReader = nullptr;
    TDataWriter *FWriter = nullptr;
    TBadFileCreator *FBadFile = nullptr;
    int FColumnCount = 0;
    // The writer is in work (`BeforeWork` ran, `AfterWork` did not yet).
    bool FWriterInWork = false;
    // Rows of this item written so far, and the source row of each written row that is not
    // known to be durable yet (the first of them is written row FFirstUnsure, counted from 1).
    int FWrittenRows = 0;
    int FFirstUnsure = 1;
    std::deque<int> FUnsureSourceRows;
};
