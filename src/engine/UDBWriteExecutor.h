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
};
