// Update a row by its key, insert it when no row has that key.
#pragma once

#include "engine/UDBWriteExecutor.h"

/// Per row an update statement with literal values and, when it touched no row, an insert. No
/// transaction is started: each statement is committed on its own, so a failing row leaves the
/// others written.
class TSimpleUpsertExecutor : public TDBWriteExecutor
{
public:
    void BeforeWork() override;
    void AfterWork() override {}
    void SetValue(int Row, int Index, const QString &Text) override;
    void Write(int Row) override;

private:
    void RunStatement(const QString &Sql);

    QString FUpdateTemplate;
    QString FInsertTemplate;
    QString FUpdateSql;
    QString FInsertSql;
};
