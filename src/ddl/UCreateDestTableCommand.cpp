/*
 * Builds the destination's table creator by role from its kind and points it at the destination
 * executor. Tables are then created either by mapping a source table through TTableInfoMapper or
 * from name=type lines. Each creation replaces TableInfo, which the creator holds only as a raw
 * pointer, so a definition stays alive until the next creation. CreateIndexes works on whichever
 * definition was set last.
 */
#include "ddl/UCreateDestTableCommand.h"

#include "db/UDBObjectFactory.h"
#include "db/UTableInfo.h"
#include "ddl/UTableCreator.h"
#include "ddl/UTableInfoMapper.h"

TCreateDestTableCommand::TCreateDestTableCommand(TSqlExecutor *destExecutor, const QString &destKind)
    : SqlExecutor(destExecutor),
      TableCreator(TDBObjectFactory::CreateByRole<TTableCreator>(destKind, QStringLiteral("TableCreator")))
{
    // Sharing the executor makes the creator's statements run on the destination.
    TableCreator->SetSqlExecutor(SqlExecutor);
}

TCreateDestTableCommand::~TCreateDestTableCommand() = default;

QString TCreateDestTableCommand::CreateFromSourceTable(const QString &sourceKind, const QString &sourceSchema,
                                                       const QString &destTable, const QString &destSchema,
                                                       const QString &destKind, const QString &sourceTable)
{
    TTableInfoMapper mapper(SourceDictionary);
    mapper.WidenByData = WidenByData;
    std::unique_ptr<TTableInfo> info = mapper.Map(sourceKind, sourceSchema, destTable, destSchema, destKind,
                                                  sourceTable);
    // The creator is rebound to the new definition before the move releases the old one, so it
    // never points at a freed definition.
    TableCreator->SetTableInfo(info.get());
    TableInfo = std::move(info);
    TableCreator->CreateTable();
    return TableInfo->TableName;
}

void TCreateDestTableCommand::CreateIndexes()
{
    TableCreator->CreateIndexes();
}

QString TCreateDestTableCommand::CreateFromColumns(const QString &schema, const QString &tableName,
                                                   const StringList &columns)
{
    auto info = std::make_unique<TTableInfo>();
    info->Schema = schema;
    info->TableName = TableCreator->NormalizeTableName(tableName);
    for (const QString &line : columns) {
        const int separator = line.indexOf(QLatin1Char('='));
        // "Name=TEXT" gives column Name with type TEXT; "Name" alone gives an empty type. The name
        // is normalized before it becomes the key, so the type list and the flag lists all use the
        // same key.
        const QString name = TableCreator->NormalizeFieldName(separator < 0 ? line : line.left(separator));
        info->FieldNames.add(name);
        info->FieldTypes.addPair(name, separator < 0 ? QString() : line.mid(separator + 1));
        // Every column from lines is nullable, and is not a key, not auto-incremented and not
        // unique.
        info->NotNulls.addPair(name, QStringLiteral("false"));
        info->PrimaryKeys.addPair(name, QStringLiteral("false"));
        info->AutoIncrements.addPair(name, QStringLiteral("false"));
        info->Uniques.addPair(name, QStringLiteral("no"));
    }
    TableCreator->SetTableInfo(info.get());
    TableInfo = std::move(info);
    TableCreator->CreateAll();
    return TableInfo->TableName;
}
