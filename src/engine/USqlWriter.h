// Writes the destination's statements into an SQL file instead of running them.
#pragma once

#include "engine/UFlatFileWriter.h"

#include <memory>

class TSqlCreator;

/// One statement per row, with the values as literals, each ended by ";" CR LF. "Replace"
/// starts the file with the delete statement of the table.
class TSqlWriter : public TFlatFileWriter
{
public:
    TSqlWriter();
    ~TSqlWriter() override;

    /// The destination structure (not owned): table, columns, mode, formats.
    void SetTableStruct(TTableStruct *Struct);
    void InitBySourceTableStruct(TTableStruct *Struct) override;
    bool NeedReadSourceSample() const override { return true; }
    void ReadSourceSample(const QList<QStringList> &Rows) override;
    void BeforeWork() override;
    void BeginRecord() override { FStatement = FTemplate; }
    void SetValue(int Index, const QString &Text) override;
    void Write() override { WriteText(FStatement); }

private:
    TTableStruct *FTableStruct = nullptr;
    std::unique_ptr<TSqlCreator> FSqlCreator;
    QString FTemplate;
    QString FStatement;
};
