#include "engine/USimpleUpsertExecutor.h"

#include "db/UTableStruct.h"
#include "ddl/UFieldTypeUtil.h"
#include "ddl/USqlCreator.h"
#include "engine/ULogText.h"
#include "engine/UStorageFailure.h"
#include "platform/dbc/Query.h"
#include "util/Exception.h"

void TSimpleUpsertExecutor::BeforeWork()
{
    FWrittenRows = 0;
    FSqlCreator->Prepare();
    FUpdateTemplate = FSqlCreator->GetUpdateSql();
    FInsertTemplate = FSqlCreator->GetInsertSql();
    FUpdateSql = FUpdateTemplate;
    FInsertSql = FInsertTemplate;
    FBinary.clear();
    for (int i = 0; i < FFieldNames.count(); ++i) {
        const dbc::FieldType type = FSqlCreator->GetFieldType(i);
        FBinary.append(IsBinaryLob(type) || type == dbc::ftVarBytes || type == dbc::ftBytes);
    }
    FBinaryValues = QList<QString>(FFieldNames.count());
}

bool TSimpleUpsertExecutor::IsNullText(int Index, const QString &Text) const
{
    if (Text.trimmed().compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return true;
    const QString nullText = FTableStruct != nullptr ? FTableStruct->NullValues.value(FFieldNames.at(Index)) : QString();
    return !nullText.isEmpty() && nullText.compare(Text, Qt::CaseInsensitive) == 0;
}

void TSimpleUpsertExecutor::SetValue(int, int Index, const QString &Text)
{
    // Every row starts from the templates, also after a row whose value was refused before it
    // reached Write: otherwise that row's literals would stay in the next row's statements.
    if (Index == 0) {
        FUpdateSql = FUpdateTemplate;
        FInsertSql = FInsertTemplate;
    }
    if (FBinary.at(Index)) {
        // The placeholder stays in both statements; RunStatement binds the bytes to it.
        FBinaryValues[Index] = Text;
        return;
    }
    // The statements run directly: the literals keep the value exactly (line breaks and all).
    FUpdateSql = FSqlCreator->SubstituteValue(FUpdateSql, Index, Text, TSqlCreator::TLiteralTarget::Direct);
    FInsertSql = FSqlCreator->SubstituteValue(FInsertSql, Index, Text, TSqlCreator::TLiteralTarget::Direct);
}

void TSimpleUpsertExecutor::RunStatement(const QString &Sql)
{
    FQuery->setSql(Sql);
    for (int i = 0; i < FBinary.count(); ++i) {
        if (!FBinary.at(i))
            continue;
        dbc::Param &param = FQuery->paramByName(FSqlCreator->GetParamName(i));
        const dbc::FieldType type = FSqlCreator->GetFieldType(i);
        if (IsNullText(i, FBinaryValues.at(i)))
            param.setNull(type);
        else
            // Binary values travel as one Latin-1 character per byte.
            param.setAsBytes(FBinaryValues.at(i).toLatin1(), type);
    }
    FQuery->execute();
}

void TSimpleUpsertExecutor::Write(int)
{
    try {
        RunStatement(FUpdateSql);
        if (FQuery->rowsAffected() == 0)
            RunStatement(FInsertSql);
    } catch (const Exception &error) {
        // The statement holds the row's values as literals: escaped, they cannot pose as log lines.
        const QString message = EscapeLogValue(FQuery->sql()) + QStringLiteral("\r\n") + EscapeLogValue(error.message());
        FUpdateSql = FUpdateTemplate;
        FInsertSql = FInsertTemplate;
        if (TStorageFailure::IsStorageMessage(error.message()))
            throw TStorageFailure(message);
        throw Exception(message);
    }
    FUpdateSql = FUpdateTemplate;
    FInsertSql = FInsertTemplate;
    // Each statement is committed on its own.
    ++FWrittenRows;
}
