// The file of rows that the destination rejected.
#pragma once

#include "engine/UTxtWriter.h"

class TDataReader;

/// Appends each rejected row, as the source shows it, to a UTF-8 comma-separated file with a
/// byte-order mark, every value in double quotes. The file is made on the first rejected row of
/// a run and removed at its end when no row was rejected.
class TBadFileCreator
{
public:
    /// Binds the reader (not owned) whose current row `AddRow` copies.
    void SetReader(TDataReader *Reader);
    void StartCreate() { FHasRows = false; }
    /// Never raises: a bad file that cannot be written must not stop the conversion.
    void AddRow();
    /// Closes the file, and removes it when it holds no row.
    void EndCreate();
    bool HasRows() const { return FHasRows; }
    QString GetFilePath() const { return FFilePath; }

private:
    void OpenFile();

    TTxtWriter FWriter;
    TDataReader *FReader = nullptr;
    QString FFilePath;
    int FColumnCount = 0;
    bool FOpen = false;
    bool FHasRows = false;
};
