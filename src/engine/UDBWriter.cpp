/*
 * Keeps the destination table structure and the owned SQL creator in step, and answers the
 * writer's questions from that structure, with fallbacks when none is set.
 */
#include "engine/UDBWriter.h"

#include "db/UTableStruct.h"
#include "ddl/USqlCreator.h"

TDBWriter::TDBWriter() : FSqlCreator(std::make_unique<TSqlCreator>()) {}

TDBWriter::~TDBWriter() = default;

void TDBWriter::SetTableStruct(TTableStruct *Struct)
{
    FTableStruct = Struct;
    // The creator gets the same structure, so the SQL it builds matches these columns.
    FSqlCreator->SetTableStruct(Struct);
}

QStringList TDBWriter::GetFieldNames() const
{
    return FTableStruct != nullptr ? FTableStruct->FieldNames : QStringList();
}

bool TDBWriter::NeedReadSourceSample() const
{
    return FTableStruct != nullptr && FTableStruct->HasAutoDetectDateFormat();
}

void TDBWriter::ReadSourceSample(const QList<QStringList> &Rows)
{
    FTableStruct->ResolveAutoDetectDateFormats(Rows);
}

QString TDBWriter::GetWriteMode() const
{
    // Without a structure, the mode reads as "Replace".
    return FTableStruct != nullptr ? FTableStruct->ImportMode : QStringLiteral("Replace");
}
