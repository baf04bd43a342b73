/*
 * Writes each row the destination rejects to a comma-separated file and keeps count of rows that
 * could not be written. SetReader fixes the path and column layout, StartCreate clears the run's
 * counters, AddRow opens the file on the first rejected row and appends the reader's current row,
 * and EndCreate closes it. UniquePath and FUsedPaths together keep different sources from sharing
 * one file name within a session run.
 */
#include "engine/UBadFileCreator.h"

#include "engine/UDBReader.h"
#include "log/ULog.h"
#include "util/Exception.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Writable means a file can be made there. A file the test made is removed again: left empty,
// opening would keep it as the ".bak" of an earlier run that never was.
bool IsWritable(const QString &Path)
{
    // This must be read before the open, because opening with Append creates a missing file, and
    // it decides whether the test removes that file again.
    const bool existed = QFileInfo::exists(Path);
    QFile file(Path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    file.close();
    if (!existed)
        file.remove();
    return true;
}

} // namespace

void TBadFileCreator::SetReader(TDataReader *Reader)
{
    FReader = Reader;
    FFilePath = UniquePath(Reader->GetBadFileName(), Reader->GetSourceDesc());
    FWriter.SetEncodingName(QStringLiteral("UTF-8 + BOM"));
    FWriter.SetSeparator(QStringLiteral(","));
    FWriter.SetQuote(QLatin1Char('"'));
    FWriter.SetHeader(Reader->GetStateFlag());
    FColumnCount = Reader->GetFieldCount();
    QStringList names;
    for (int i = 0; i < FColumnCount; ++i)
        names.append(Reader->GetFieldName(i));
    FWriter.SetFieldNames(names);
}

QString TBadFileCreator::UniquePath(const QString &Path, const QString &Source)
{
    const QString suffix = QStringLiteral("_bad.csv");
    const QString stem = Path.endsWith(suffix) ? Path.chopped(suffix.size()) : Path;
    QString path = Path;
    // Paths are compared lower-cased, so "Orders_bad.csv" and "orders_bad.csv" collide. For
    // example, if "orders_bad.csv" belongs to source A, then source B gets "orders-2_bad.csv", or
    // "orders-3_bad.csv" when that one is taken too; source A asking again gets its own path back.
    for (int n = 2; FUsedPaths.contains(path.toLower()) && FUsedPaths.value(path.toLower()) != Source; ++n)
        path = stem + QLatin1Char('-') + QString::number(n) + suffix;
    FUsedPaths.insert(path.toLower(), Source);
    return path;
}

void TBadFileCreator::StartCreate()
{
    // Only the per-run outcome is reset here; the path and column layout set by SetReader stay.
    FHasRows = false;
    FFailure.clear();
    FLostRows = 0;
}

void TBadFileCreator::OpenFile()
{
    FHasRows = false;
    // Only the folder changes: the file name, including any "-2" suffix, is kept under the
    // bad-file folder.
    if (!IsWritable(FFilePath))
        FFilePath = TDBReader::GetBadFileFolder() + QLatin1Char('/') + QFileInfo(FFilePath).fileName();
    FWriter.SetFileName(FFilePath);
    FWriter.BeforeWork();
    FOpen = true;
}

void TBadFileCreator::AddRow()
{
    // The file is opened lazily. If opening fails, FOpen stays false, so the next rejected row
    // tries to open it again, and each failed row is counted as lost.
    if (!FOpen) {
        try {
            OpenFile();
        } catch (const Exception &error) {
            TLog::Global()->Debug(QStringLiteral("Create bad file error: ") + error.message());
            Lost(error.message());
            return;
        }
    }
    try {
        FWriter.BeginRecord();
        for (int i = 0; i < FColumnCount; ++i)
            FWriter.SetValue(i, FReader->GetValue(i));
        FWriter.Write();
        // This is set only after Write returns, so a file whose every write failed still counts as
        // empty and is removed by EndCreate.
        FHasRows = true;
    } catch (const Exception &error) {
        TLog::Global()->Debug(QStringLiteral("Write bad file error: ") + error.message());
        Lost(error.message());
    }
}

void TBadFileCreator::Lost(const QString &Reason)
{
    // Later failures only raise the count; the first reason is the one reported.
    if (FFailure.isEmpty())
        FFailure = Reason;
    ++FLostRows;
}

void TBadFileCreator::EndCreate()
{
    if (FOpen) {
        try {
            FWriter.AfterWork();
        } catch (const Exception &error) {
            TLog::Global()->Debug(QStringLiteral("Close bad file error: ") + error.message());
            if (FFailure.isEmpty())
                FFailure = error.message();
        }
        FOpen = false;
    }
    // This also removes a file already at the path when this run wrote nothing to it.
    if (!FHasRows && !FFilePath.isEmpty())
        QFile::remove(FFilePath);
}
