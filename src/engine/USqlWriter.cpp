/*
 * Turns each row into one SQL statement written to the file. SetTableStruct must come before
 * BeforeWork, which reads the structure's import mode. BeforeWork builds the statement template,
 * BeginRecord copies it, SetValue substitutes one column's literal per call, and Write appends the
 * result.
 */
#include "engine/USqlWriter.h"

#include "db/UTableStruct.h"
#include "ddl/USqlCreator.h"

namespace {
const QString StatementEnd = QStringLiteral(";\r\n");
}

TSqlWriter::TSqlWriter() : FSqlCreator(std::make_unique<TSqlCreator>()) {}

TSqlWriter::~TSqlWriter() = default;

void TSqlWriter::SetTableStruct(TTableStruct *Struct)
{
    FTableStruct = Struct;
    FSqlCreator->SetTableStruct(Struct);
    // The column names come from the destination structure.
    FFieldNames = Struct->FieldNames;
}

void TSqlWriter::InitBySourceTableStruct(TTableStruct *Struct)
{
    // The writer's own columns are the destination's; the source tells which are numbers.
    FFieldTypes = Struct->FieldTypes;
    FSqlCreator->SetNumberFieldTypes(Struct->FieldTypes);
}

void TSqlWriter::ReadSourceSample(const QList<QStringList> &Rows)
{
    // Date formats marked for detection are resolved from the sample rows.
    if (FTableStruct != nullptr && FTableStruct->HasAutoDetectDateFormat())
        FTableStruct->ResolveAutoDetectDateFormats(Rows);
}

void TSqlWriter::BeforeWork()
{
    OpenFile();
    FSqlCreator->Prepare();
    // The mode is compared in lower case, so "Replace" and "REPLACE" both write the delete
    // statement.
    if (FTableStruct->ImportMode.toLower() == QLatin1String("replace"))
        WriteText(FSqlCreator->GetDeleteSql() + StatementEnd);
    FTemplate = FSqlCreator->GetWriteSql() + StatementEnd;
}

void TSqlWriter::SetValue(int Index, const QString &Text)
{
    FStatement = FSqlCreator->SubstituteValue(FStatement, Index, Text);
}
