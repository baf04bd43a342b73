/*
 * Runs one convert item through the iterative row loop. Init prepares the item and opens its
 * reader and bad file. StartConvert begins the writer only for the session's first item, and
 * EndConvert ends it only for the last. Each row is read through the reader's filtered values and
 * set into the writer column by column. Read, set and write errors are counted, added to the bad
 * file and reported, while a storage failure ends the item. Written tracks which written rows are
 * durable, so AfterFailure can say which source rows reached the destination.
 */
#include "engine/UGridDataConverter.h"

#include "engine/UBadFileCreator.h"
#include "engine/UConvertItem.h"
#include "engine/UDataReader.h"
#include "engine/UDataWriter.h"
#include "engine/ULogText.h"
#include "engine/UStorageFailure.h"
#include "log/ULog.h"
#include "util/Exception.h"

namespace {

const QString CrLf = QStringLiteral("\r\n");

void Debug(const QString &Text)
{
    TLog::Global()->Debug(Text);
}

} // namespace

void TGridDataConverter::Init()
{
    // Nothing of the previous item may be cleaned up in this item's name.
    FReader = nullptr;
    FWriter = nullptr;
    FBadFile = nullptr;
    FWriterInWork = false;
    FWrittenRows = 0;
    // Written rows are counted from 1, so the first unsure one starts as row 1.
    FFirstUnsure = 1;
    FUnsureSourceRows.clear();
    Debug(QStringLiteral("TGridDataConverter.Init ConvertItem.Prepare"));
    // The reader and writer are taken only after Prepare; the bad file is taken and started only
    // once the reader is open and DoAfterDataReaderOpen has run.
    FItem->Prepare();
    Debug(QStringLiteral("TGridDataConverter.Init DataReader"));
    FReader = FItem->GetReader();
    Debug(QStringLiteral("TGridDataConverter.Init DataWriter"));
    FWriter = FItem->GetWriter();
    Debug(QStringLiteral("TGridDataConverter.Init BadFileCreator"));
    FMaxErrorCount = FItem->GetMaxErrorCount();
    FStatus.SourceDesc = FReader->GetSourceDesc();
    FStatus.DestDesc = FWriter->GetDestDesc();
    Debug(QStringLiteral("TGridDataConverter.SetupNeedDebugOnRecordLevel: -1"));
    Debug(QStringLiteral("TGridDataConverter.Init DataReader.Open"));
    FReader->Open();
    Debug(QStringLiteral("TGridDataConverter.Init ConvertItem.DoAfterDataReaderOpen"));
    FItem->DoAfterDataReaderOpen();
    Debug(QStringLiteral("TGridDataConverter.Init BadFileCreator.StartCreate"));
    FBadFile = FItem->GetBadFileCreator();
    FBadFile->StartCreate();
    // Fixed once the reader is open; every row converts exactly this many columns.
    FColumnCount = FReader->GetFieldCount();
}

void TGridDataConverter::StartConvert()
{
    // The base call clears the stop flag and logged-error count, computes the total rows and
    // starts the status before the writer is touched.
    TIterativeConverter::StartConvert();
    try {
        if (FItem->IsFirstItem()) {
            Debug(QStringLiteral("TGridDataConverter.StartConvert DataWriter.BeforeWork"));
            FWriter->BeforeWork();
        }
        // Set for every item, not only the one that ran BeforeWork; AfterFailure uses it to decide
        // whether to abandon the writer.
        FWriterInWork = true;
        Debug(QStringLiteral("TGridDataConverter.StartConvert DataReader.GotoIndex"));
        // Positions the reader on row 1, the first row index the loop and the durability tracking
        // use.
        FReader->GotoIndex(1);
        Debug(QStringLiteral("TGridDataConverter.StartConvert Done"));
    } catch (const Exception &error) {
        // Reported with the row index and rethrown unchanged, so Execute's failure path still
        // runs.
        ReportException(error.message());
        throw;
    }
}

void TGridDataConverter::EndConvert()
{
    // A failing AfterWork means rows that did not reach the disk: it fails the item, and the
    // session reports why.
    if (FItem->IsLastItem()) {
        Debug(QStringLiteral("TGridDataConverter.EndConvert DataWriter.AfterWork"));
        // If AfterWork raises, FWriterInWork stays true, so AfterFailure abandons the writer.
        FWriter->AfterWork();
        FWriterInWork = false;
    }
    Debug(QStringLiteral("TGridDataConverter.EndConvert Done"));
    if (FBadFile->HasRows())
        ReportException(QStringLiteral("Please see the Bad File: ") + FBadFile->GetFilePath() + QStringLiteral("."));
    // Raised after the writer has finished, so the written rows stay; the item fails only because
    // rejected rows were lost.
    if (!FBadFile->GetFailure().isEmpty())
        throw Exception(QString::number(FBadFile->GetLostRows())
                        + QStringLiteral(" rejected rows could not be written to the bad file ") + FBadFile->GetFilePath()
                        + QStringLiteral(": ") + FBadFile->GetFailure()
                        + QStringLiteral(" They are named in this log only."));
    // The total is fixed only for a run that was not stopped.
    if (!FStopped)
        FStatus.FixTotal();
    FStatus.Finish();
}

void TGridDataConverter::AfterFailure(Exception &Error)
{
    if (FWriter == nullptr)
        return;
    // Only a writer still in work is abandoned; after a successful AfterWork there is nothing to
    // give up.
    if (FWriterInWork) {
        FWriter->Abandon();
        FWriterInWork = false;
    }
    // The note is appended to the error's own message, so the caller reports it together with the
    // cause.
    const QString note = DurableRowsNote();
    if (!note.isEmpty())
        Error.setMessage(Error.message() + QStringLiteral("\r\n") + note);
}

QString TGridDataConverter::DurableRowsNote()
{
    const int durable = FWriter->GetDurableCount();
    // A negative durable count means the writer cannot tell; with nothing written and the loop not
    // past row 1, there is nothing to report.
    if (durable < 0 || (FWrittenRows == 0 && GetRecordIndex() <= 1))
        return QString();
    FStatus.ConvertedRows = durable;
    // The first source row whose data is not in the file: the first written row that did not
    // last, or else the row the item stopped at.
    int firstLost = GetRecordIndex();
    if (durable < FWrittenRows) {
        // The position of the first non-durable written row in the unsure rows: e.g. FFirstUnsure
        // 4 and durable 5 give 2, the source row of written row 6.
        const std::size_t lost = std::size_t(durable + 1 - FFirstUnsure);
        if (lost < FUnsureSourceRows.size())
            firstLost = FUnsureSourceRows[lost];
    }
    QString note = QStringLiteral("Rows of this item in the destination: ") + QString::number(durable) + QLatin1Char('.');
    // A first lost row past the known total means every row arrived, so only the count is
    // reported.
    if (FStatus.TotalRows >= 0 && firstLost > FStatus.TotalRows)
        return note;
    note += QStringLiteral(" Not converted: source row ") + QString::number(firstLost)
            + QStringLiteral(" and every row after it");
    if (FStatus.TotalRows > 0)
        note += QStringLiteral(" (up to row ") + QString::number(FStatus.TotalRows) + QLatin1Char(')');
    note += QLatin1Char('.');
    if (FStatus.ErrorCount > 0)
        note += QStringLiteral(" Rows refused before it are in the bad file.");
    return note;
}

void TGridDataConverter::Written()
{
    // Counted before durability is asked, so FWrittenRows also covers writers that report no
    // durable count.
    ++FWrittenRows;
    const int durable = FWriter->GetDurableCount();
    if (durable < 0)
        return;
    FUnsureSourceRows.push_back(GetRecordIndex());
    // Drops rows from the front once the writer reports them durable: e.g. FFirstUnsure 3 and
    // durable 4 pop written rows 3 and 4, leaving FFirstUnsure at 5.
    while (!FUnsureSourceRows.empty() && FFirstUnsure <= durable) {
        FUnsureSourceRows.pop_front();
        ++FFirstUnsure;
    }
}

void TGridDataConverter::Cleanup()
{
    // Cleanup also runs after a failing Init, when these may still be null.
    if (FBadFile != nullptr)
        FBadFile->EndCreate();
    if (FReader != nullptr)
        FReader->Close();
}

bool TGridDataConverter::HasNext()
{
    return FReader->HasNext();
}

void TGridDataConverter::Next()
{
    FReader->Next();
}

bool TGridDataConverter::IsTotalUnknown()
{
    return FReader->IsTotalUnknown();
}

void TGridDataConverter::CalcTotalRows()
{
    FStatus.TotalRows = FReader->GetTotalRows();
    Debug(QStringLiteral("CalcTotalRows: ") + QString::number(FStatus.TotalRows));
}

int TGridDataConverter::GetRecordIndex()
{
    return FReader->GetRowIndex();
}

void TGridDataConverter::ConvertOneRecord()
{
    FWriter->BeginRecord();
    for (int i = 0; i < FColumnCount; ++i) {
        QString value;
        try {
            // A failure on any column gives up the whole row; the record begun above is left
            // without Write.
            value = FReader->FilteredValue(i);
        } catch (const Exception &error) {
            Debug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataReader.FilteredValue(") + QString::number(i)
                  + QStringLiteral(")"));
            ReadError(error.message());
            return;
        }
        try {
            FWriter->SetValue(i, value);
        } catch (const Exception &error) {
            Debug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.SetValue(") + QString::number(i)
                  + QStringLiteral(")"));
            SetValueError(i, value, error.message());
            return;
        }
    }
    try {
        FWriter->Write();
        Written();
    } catch (const TStorageFailure &) {
        // Not this row's fault: the destination keeps no more rows, and the item ends here.
        throw;
    } catch (const Exception &error) {
        // ErrorCount counts every error of the item and is raised only later in WriteError, so
        // detailed lines stop once 20 errors are counted, with one notice at exactly 20.
        if (FStatus.ErrorCount < 20)
            Debug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.Write ") + FReader->GetPositionDesc()
                  + QStringLiteral(": ") + error.message());
        else if (FStatus.ErrorCount == 20)
            Debug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.Write Error Count>20"));
        WriteError(error.message());
    }
}

void TGridDataConverter::ReadError(const QString &Message)
{
    ++FStatus.ErrorCount;
    // A refused row is kept as the source shows it, like one the destination refused.
    FBadFile->AddRow();
    ReportError(QStringLiteral("Read Data Error, at: ") + FReader->GetPositionDesc(), Message);
}

void TGridDataConverter::SetValueError(int Index, const QString &Value, const QString &Message)
{
    ++FStatus.ErrorCount;
    const QString text = QStringLiteral("Set Value Error, at ") + FReader->GetPositionDesc() + QStringLiteral(", Col: ")
                         + QString::number(Index) + QStringLiteral(" [") + EscapeLogValue(FReader->GetFieldName(Index))
                         + QStringLiteral("]") + QStringLiteral(", Value: ") + EscapeLogValue(Value);
    FBadFile->AddRow();
    ReportError(text, Message);
}

void TGridDataConverter::WriteError(const QString &Message)
{
    ++FStatus.ErrorCount;
    QString text = QStringLiteral("Write Data Error, at: ") + FReader->GetPositionDesc() + CrLf;
    for (int i = 0; i < FColumnCount; ++i) {
        // Raw values, trimmed, are shown with their lengths rather than the filtered ones that
        // were set.
        const QString value = FReader->GetValue(i).trimmed();
        text += QStringLiteral("Col: ") + QString::number(i) + QStringLiteral("  Value: ") + EscapeLogValue(value)
                + QStringLiteral("  Length: ") + QString::number(value.length()) + CrLf;
    }
    FBadFile->AddRow();
    ReportError(text, Message);
}

void TGridDataConverter::ReportError(const QString &Text, const QString &Message)
{
    FStatus.LastError = Text + CrLf + Message;
    FStatus.FireError();
    // Every error updates the status and fires its event, but only the first five since
    // StartConvert reach the global log.
    if (FLoggedErrors < 5) {
        TLog::Global()->Error(Message);
        ++FLoggedErrors;
    }
}

void TGridDataConverter::ReportException(const QString &Message)
{
    FStatus.LastError = QStringLiteral("On record index ") + QString::number(GetRecordIndex()) + QStringLiteral(", ")
                        + Message;
    FStatus.FireError();
    TLog::Global()->Error(Message);
}
