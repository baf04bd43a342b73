// The database writer on the component layer.
#pragma once

#include "engine/UDBWriter.h"

#include <memory>

namespace dbc {
class Connection;
class Query;
}
class TDBWriteExecutor;

/// Prepares the destination table ("Replace" empties it) and writes rows through a write
/// executor of the kind that `ChooseExecutorKind` names. Every `BeforeWork` starts a new
/// executor and a new written count, so one writer can run several times. "Replace" empties the
/// table in the transaction that loads it, committed only at the end: a run that fails leaves
/// the table's earlier rows.
class TUniDBWriter : public TDBWriter
{
public:
    TUniDBWriter();
    ~TUniDBWriter() override;

    void SetConnection(dbc::Connection *Connection);

    /// Raises "FieldNames is not init." without destination columns.
    void BeforeWork() override;
    void AfterWork() override;
    void SetValue(int Index, const QString &Text) override;
    void Write() override;
    void Abandon() override;
    int GetDurableCount() const override;
    /// "To Table: " + the qualified table name.
    QString GetDestDesc() const override;
    /// "one_by_one", "simple_upsert", "values_array", "batch_operate" or "loader".
    QString GetExecutorKind() const { return FExecutorKind; }
    int GetWrittenCount() const { return FWrittenCount; }

protected:
    virtual void ChooseExecutorKind() { FExecutorKind = QStringLiteral("one_by_one"); }
    virtual void DoBeforeWork() {}
    virtual void DoAfterPrepareTable() {}
    virtual void DoAfterWork() {}

    QString FExecutorKind = QStringLiteral("one_by_one");
    bool FSkip = false;

private:
    void PrepareTable();
    void CreateExecutor();

    void RequireExecutor() const;

    std::unique_ptr<dbc::Query> FQuery;
    // The statements that empty the table, apart from the executor's prepared one.
    std::unique_ptr<dbc::Query> FTableQuery;
    std::unique_ptr<TDBWriteExecutor> FExecutor;
    int FWrittenCount = 0;
    int FDurableCount = 0;
};
