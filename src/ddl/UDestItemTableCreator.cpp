/*
 * Creates the destination table for each conversion item and defers its index creation until the
 * item is finished. A table source goes through Command.CreateFromSourceTable and sets
 * IndexesPending, which the next Reset consumes to run Command.CreateIndexes. A query source is
 * typed from its field type names by TTableCreateHelper and clears the flag, so that item's Reset
 * creates no indexes. Relationships exists only for an Access destination reached through two live
 * connections; it collects SQLite-sourced tables, and Finish turns their foreign keys into
 * relationships after the last Reset.
 */
#include "ddl/UDestItemTableCreator.h"

#include "db/UDBDictionary.h"
#include "db/UDBUtil.h"
#include "db/UTableStruct.h"
#include "db/UUniSqlExecutor.h"
#include "ddl/UTableCreateHelper.h"
#include "session/options/UTableSourceOptions.h"
#include "util/Exception.h"

TDestItemTableCreator::TDestItemTableCreator(const TDBDictionary *sourceDictionary, TSqlExecutor *destExecutor,
                                             const QString &destKind)
    : Command(destExecutor, destKind), DestKind(destKind)
{
    Command.SetSourceDictionary(sourceDictionary);
    auto *dest = dynamic_cast<TUniSqlExecutor *>(destExecutor);
    // Without both connections or with a destination other than Access, Relationships stays null,
    // and CreateTable and Finish skip all relationship work.
    if (sourceDictionary != nullptr && sourceDictionary->GetConnection() != nullptr && dest != nullptr
        && dest->GetConnection() != nullptr && NormalizeDBTypeName(destKind).compare(QLatin1String("access"), Qt::CaseInsensitive) == 0)
        Relationships = std::make_unique<TRelationshipCreator>(sourceDictionary->GetConnection(), dest->GetConnection());
}

QString TDestItemTableCreator::CreateTable(TSourceOptions *Source, const QString &Schema, const QString &Name)
{
    if (Source == nullptr)
        throw Exception(QStringLiteral("TDestItemTableCreator.CreateTable: no source for ") + Name);
    if (auto *table = dynamic_cast<TTableSourceOptions *>(Source)) {
        const QString created = Command.CreateFromSourceTable(table->GetDBType(), table->GetSchema(), Name, Schema,
                                                              DestKind, table->GetTable());
        IndexesPending = true;
        if (Relationships != nullptr && NormalizeDBTypeName(table->GetDBType()).compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0)
            Relationships->AddCreatedTable(table->GetTable(), created);
        return created;
    }
    if (Source->GetTableStruct() == nullptr)
        throw Exception(QStringLiteral("TDestItemTableCreator.CreateTable: no columns known for ") + Name);
    TTableCreateHelper helper;
    helper.BuildColumnTypes(Source->GetTableStruct()->GetFieldTypeNames(), DestKind);
    IndexesPending = false;
    return Command.CreateFromColumns(Schema, Name, helper.ColumnTypes);
}

void TDestItemTableCreator::Reset()
{
    // Clearing the flag before CreateIndexes means a repeated Reset never runs them a second time,
    // even when the call throws.
    if (!IndexesPending)
        return;
    IndexesPending = false;
    Command.CreateIndexes();
}

void TDestItemTableCreator::Finish()
{
    // The last item's indexes are made before the relationships that may need them.
    Reset();
    if (Relationships != nullptr)
        Relationships->CreateRelationships();
}
