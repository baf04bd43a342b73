// Update a row by its key, insert it when no row has that key.
#pragma once

#include "engine/UDBWriteExecutor.h"

#include <QList>

/// Per row an update statement with literal values and, when it touched no row, an insert. No
/// transaction is started: each statement is committed on its own, so a failing row leaves the
/// others written. Binary columns are the exception to the literals: a text literal carries
/// characters, not bytes, so their values are bound as parameters of the same statements.
class TSimpleUpsertExecutor : public TDBWriteExecutor
{
public:
    void BeforeWork() override;
    void AfterWork() override {}
    void SetValue(int Row, int Index, const QString &Text) override;
    void Write(int Row) override;
    int GetDurableRows() const override { return FWrittenRows; }

private:
    void RunStatement(const QString &Sql);
    bool IsNullText(int Index, const QString &Text) const;

    int FWrittenRows = 0;
    QString FUpdateTemplate;
    QString FInsertTemplate;
    QString FUpdateSql;
    QString FInsertSql;
    /// Per column: whether it is bound as bytes, and the current row's text of such a column.
    QList<bool> FBinary;
    QStringList FBinaryValues;
};
