// How a database writer's rows reach the database.
#pragma once

#include "util/UObject.h"

#include <QStringList>

namespace dbc {
class Query;
}
class TSqlCreator;
class TTableStruct;

/// One write strategy of a database writer. The writer hands over its query, field names and SQL
/// creator (none owned), then calls `BeforeWork`, per row `SetValue` for every column and
/// `Write`, and `AfterWork` at the end. Row is the number of rows written successfully before
/// the current one.
class TDBWriteExecutor : public TObject
{
public:
    virtual void BeforeWork() = 0;
    virtual void AfterWork() = 0;
    virtual void Write(int Row) = 0;
    virtual void SetValue(int Row, int Index, const QString &Text) = 0;
    virtual void SetQuery(dbc::Query *Query) { FQuery = Query; }
    /// Ends a run that failed: what is not durable yet is rolled back, and `GetDurableRows`
    /// settles on the rows that are in the database. Raises nothing.
    virtual void Abandon() {}
    /// Rows of this run known to be in the database (committed and on disk).
    virtual int GetDurableRows() const = 0;
    /// Commit only at the end, so that the whole run is one transaction ("Replace" empties the
    /// table in it, and a failed run leaves the table as it was).
    void SetSingleTransaction(bool Single) { FSingleTransaction = Single; }

    void SetFieldNames(const QStringList &Names) { FFieldNames = Names; }
    void SetSqlCreator(TSqlCreator *Creator) { FSqlCreator = Creator; }
    /// The destination's structure: null texts and date formats per column.
    void SetTableStruct(TTableStruct *Struct) { FTableStruct = Struct; }
    int GetBatchSize() const { return FBatchSize; }

protected:
    dbc::Query *FQuery = nullptr;
    QStringList FFieldNames;
    TSqlCreator *FSqlCreator = nullptr;
    TTableStruct *FTableStruct = nullptr;
    int FBatchSize = 0;
    bool FSingleTransaction = false;
};
