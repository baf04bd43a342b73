#include "engine/USimpleUpsertExecutor.h"

#include "ddl/USqlCreator.h"
#include "platform/dbc/Query.h"
#include "util/Exception.h"

void TSimpleUpsertExecutor::BeforeWork()
{
    FSqlCreator->Prepare();
    FUpdateTemplate = FSqlCreator->GetUpdateSql();
    FInsertTemplate = FSqlCreator->GetInsertSql();
    FUpdateSql = FUpdateTemplate;
    FInsertSql = FInsertTemplate;
}

void TSimpleUpsertExecutor::SetValue(int, int Index, const QString &Text)
{
    // Every row starts from the templates, also after a row whose value was refused before it
    // reached Write: otherwise that row's literals would stay in the next row's statements.
    if (Index == 0) {
        FUpdateSql = FUpdateTemplate;
        FInsertSql = FInsertTemplate;
    }
    FUpdateSql = FSqlCreator->SubstituteValue(FUpdateSql, Index, Text);
    FInsertSql = FSqlCreator->SubstituteValue(FInsertSql, Index, Text);
}

void TSimpleUpsertExecutor::RunStatement(const QString &Sql)
{
    FQuery->setSql(Sql);
    FQuery->execute();
}

void TSimpleUpsertExecutor::Write(int)
{
    try {
        RunStatement(FUpdateSql);
        if (FQuery->rowsAffected() == 0)
            RunStatement(FInsertSql);
    } catch (const Exception &error) {
        const QString sql = FQuery->sql();
        FUpdateSql = FUpdateTemplate;
        FInsertSql = FInsertTemplate;
        throw Exception(sql + QStringLiteral("\r\n") + error.message());
    }
    FUpdateSql = FUpdateTemplate;
    FInsertSql = FInsertTemplate;
}
