#include "engine/UUniDBWriter.h"

#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "db/UTableStruct.h"
#include "ddl/USqlCreator.h"
#include "engine/UOneByOneExecutor.h"
#include "engine/USimpleUpsertExecutor.h"
#include "platform/dbc/Connection.h"
#include "platform/dbc/Query.h"
#include "util/Exception.h"

TUniDBWriter::TUniDBWriter() : FQuery(std::make_unique<dbc::Query>()), FTableQuery(std::make_unique<dbc::Query>()) {}

TUniDBWriter::~TUniDBWriter() = default;

void TUniDBWriter::SetConnection(dbc::Connection *Connection)
{
    FQuery->setConnection(Connection);
    FTableQuery->setConnection(Connection);
}

void TUniDBWriter::BeforeWork()
{
    FWrittenCount = 0;
    FDurableCount = 0;
    FSkip = false;
    if (GetFieldNames().isEmpty())
        throw Exception(QStringLiteral("FieldNames is not init."));
    DoBeforeWork();
    if (FSkip)
        return;
    // The executor's transaction is open before the table is emptied, so that emptying and
    // loading are committed together.
    CreateExecutor();
    try {
        PrepareTable();
        DoAfterPrepareTable();
    } catch (const Exception &) {
        Abandon();
        throw;
    }
}

void TUniDBWriter::PrepareTable()
{
    if (GetWriteMode().toLower() != QLatin1String("replace"))
        return;
    // Not every database knows "truncate table" (Access does not); "delete from" is the
    // portable fall-back.
    try {
        FTableQuery->setSql(FSqlCreator->GetTruncateSql());
        FTableQuery->execute();
        return;
    } catch (const Exception &) {
    }
    try {
        FTableQuery->setSql(FSqlCreator->GetDeleteSql());
        FTableQuery->execute();
    } catch (const Exception &error) {
        throw Exception(FTableQuery->sql() + QStringLiteral("\r\n") + error.message());
    }
}

void TUniDBWriter::CreateExecutor()
{
    ChooseExecutorKind();
    if (FExecutorKind == QLatin1String("simple_upsert")) {
        FExecutor = std::make_unique<TSimpleUpsertExecutor>();
    } else if (FExecutorKind == QLatin1String("values_array") || FExecutorKind == QLatin1String("batch_operate")
               || FExecutorKind == QLatin1String("loader")) {
        // Neither writer of this program chooses these strategies; a subclass that does gets a
        // clear refusal instead of rows written some other way than it asked for.
        throw Exception(QStringLiteral("Write executor \"") + FExecutorKind
                        + QStringLiteral("\" is not available in this program."));
    } else {
        FExecutor = std::make_unique<TOneByOneExecutor>();
    }
    FSqlCreator->Prepare();
    FExecutor->SetSingleTransaction(GetWriteMode().toLower() == QLatin1String("replace"));
    FExecutor->SetSqlCreator(FSqlCreator.get());
    FExecutor->SetTableStruct(FTableStruct);
    FExecutor->SetFieldNames(GetFieldNames());
    FExecutor->SetQuery(FQuery.get());
    FExecutor->BeforeWork();
}

void TUniDBWriter::RequireExecutor() const
{
    // Later items of a many-into-one run share the writer of the first; once a failure ended it,
    // they have nothing to write with.
    if (!FExecutor)
        throw Exception(QStringLiteral("The destination is not open for writing: an earlier failure ended its run."));
}

void TUniDBWriter::SetValue(int Index, const QString &Text)
{
    RequireExecutor();
    FExecutor->SetValue(FWrittenCount, Index, Text);
}

void TUniDBWriter::Write()
{
    RequireExecutor();
    FExecutor->Write(FWrittenCount);
    ++FWrittenCount;
}

void TUniDBWriter::AfterWork()
{
    if (FExecutor) {
        try {
            FExecutor->AfterWork();
        } catch (const Exception &) {
            Abandon();
            throw;
        }
        FDurableCount = FExecutor->GetDurableRows();
        FExecutor.reset();
    }
    DoAfterWork();
}

void TUniDBWriter::Abandon()
{
    if (!FExecutor)
        return;
    FExecutor->Abandon();
    FDurableCount = FExecutor->GetDurableRows();
    FExecutor.reset();
}

int TUniDBWriter::GetDurableCount() const
{
    return FExecutor ? FExecutor->GetDurableRows() : FDurableCount;
}

QString TUniDBWriter::GetDestDesc() const
{
    if (FTableStruct == nullptr)
        return QStringLiteral("To Table: ");
    if (FQuery->connection() == nullptr)
        return QStringLiteral("To Table: ") + FTableStruct->TableName;
    const auto helper = TDBObjectFactory::CreateDBHelper(FQuery->connection()->providerName());
    return QStringLiteral("To Table: ") + helper->QualifiedName(FTableStruct->Schema, FTableStruct->TableName);
}
