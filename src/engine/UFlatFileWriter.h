// A text file written from the start, with its encoding and byte-order mark.
#pragma once

#include "engine/UFileWriter.h"

#include <memory>

class QFile;

/// Opens the output file (an existing one is kept as file + ".bak"), writes the byte-order mark
/// of the encoding and then text in that encoding; `AfterWork` closes the file.
class TFlatFileWriter : public TFileWriter
{
public:
    TFlatFileWriter();
    ~TFlatFileWriter() override;

    void AfterWork() override;
    /// Creates missing folders, moves an existing file to ".bak" (replacing an older one) and
    /// creates the file empty; raises with the system's message when the path is not writable.
    void OpenFile();
    /// EF BB BF for "UTF-8 + BOM", FF FE for "Unicode", FE FF for "Unicode Big Endian".
    void WriteBom();
    /// The text in the file's encoding, without a terminator.
    void WriteText(const QString &Text);
    bool IsOpen() const;
    void CloseFile();

private:
    std::unique_ptr<QFile> FFile;
};
