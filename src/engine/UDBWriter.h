// The writer of a database table.
#pragma once

#include "engine/UDataWriter.h"

#include <memory>

class TSqlCreator;

/// Writes into the table that a destination structure describes (not owned), with the SQL
/// creator that the writer owns.
class TDBWriter : public TDataWriter
{
public:
    TDBWriter();
    ~TDBWriter() override;

    virtual void SetTableStruct(TTableStruct *Struct);
    TTableStruct *GetTableStruct() const { return FTableStruct; }
    TSqlCreator *GetSqlCreator() const { return FSqlCreator.get(); }

    QStringList GetFieldNames() const override;
    bool NeedInitBySourceTableStruct() const override { return false; }
    /// True when a destination column's date format is "auto detect".
    bool NeedReadSourceSample() const override;
    void ReadSourceSample(const QList<QStringList> &Rows) override;
    /// "Append", "Replace", "Update" or "Upsert".
    QString GetWriteMode() const;

protected:
    TTableStruct *FTableStruct = nullptr;
    std::unique_ptr<TSqlCreator> FSqlCreator;
};
