// The file of rows that the destination rejected.
#pragma once

#include "engine/UTxtWriter.h"

#include <QHash>

class TDataReader;

/// Appends each rejected row, as the source shows it, to a UTF-8 comma-separated file with a
/// byte-order mark, every value in double quotes. The file is made on the first rejected row of
/// a run and removed at its end when no row was rejected.
class TBadFileCreator
{
public:
    /// Binds the reader (not owned) whose current row `AddRow` copies.
    void SetReader(TDataReader *Reader);
    void StartCreate();
    /// Never raises: a rejected row that cannot be written is counted, and the first reason
    /// kept, for the item to report (`GetFailure`).
    void AddRow();
    /// Forgets the file names given to earlier items: a new session run starts.
    void ForgetNames() { FUsedPaths.clear(); }
    /// Why rejected rows of this run could not be written to the bad file; empty when all were.
    QString GetFailure() const { return FFailure; }
    int GetLostRows() const { return FLostRows; }
    /// Closes the file, and removes it when it holds no row.
    void EndCreate();
    bool HasRows() const { return FHasRows; }
    QString GetFilePath() const { return FFilePath; }

private:
    void OpenFile();
    void Lost(const QString &Reason);
    // Path, or when an earlier item of the run with another Source took it, the path with "-2",
    // "-3"... before "_bad.csv": every source keeps its rejected rows apart.
    QString UniquePath(const QString &Path, const QString &Source);

    TTxtWriter FWriter;
    TDataReader *FReader = nullptr;
    QString FFilePath;
    int FColumnCount = 0;
    bool FOpen = false;
    bool FHasRows = false;
    QString FFailure;
    int FLostRows = 0;
    // The bad files given out in this run (lower-cased) and the source each belongs to.
    QHash<QString, QString> FUsedPaths;
};
