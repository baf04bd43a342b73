// Creating a destination table that a conversion needs but that does not exist yet.
#pragma once

#include "util/StringList.h"
#include "util/UObject.h"

#include <QString>

#include <memory>

class TDBDictionary;
class TSqlExecutor;
class TTableCreator;
class TTableInfo;

// A table creator of the destination kind bound to the destination's executor. A table copied
// from a source table gets its indexes only after its data has been written (CreateIndexes), so
// the rows do not pay for index upkeep.
class TCreateDestTableCommand : public TObject
{
public:
    // destExecutor runs the statements on the destination (not owned); destKind chooses the
    // table creator ("Access", "Sqlite").
    TCreateDestTableCommand(TSqlExecutor *destExecutor, const QString &destKind);
    ~TCreateDestTableCommand() override;

    // The dictionary the source tables are read from (not owned); needed by CreateFromSourceTable.
    void SetSourceDictionary(const TDBDictionary *dictionary) { SourceDictionary = dictionary; }
    // Whether a mapped table's types are widened by the source's values (TTableInfoMapper).
    void SetWidenByData(bool on) { WidenByData = on; }
    // The definition of the table created last; null before the first.
    const TTableInfo *GetTableInfo() const { return TableInfo.get(); }

    // Maps sourceTable to destTable and creates it without its indexes; returns the name the
    // table was created under.
    QString CreateFromSourceTable(const QString &sourceKind, const QString &sourceSchema,
                                  const QString &destTable, const QString &destSchema,
                                  const QString &destKind, const QString &sourceTable);
    // Creates the indexes of the last CreateFromSourceTable.
    void CreateIndexes();
    // Creates a table of the column=type text lines of columns (a line without "=" is a name with
    // the default type) with its name and column names normalised; returns the table's name.
    QString CreateFromColumns(const QString &schema, const QString &tableName, const StringList &columns);

    TTableCreator *GetTableCreator() const { return TableCreator.get(); }

private:
    TSqlExecutor *SqlExecutor;
    const TDBDictionary *SourceDictionary = nullptr;
    bool WidenByData = true;
    std::unique_ptr<TTableCreator> TableCreator;
    // The definition the creator is bound to; kept until the next creation.
    std::unique_ptr<TTableInfo> TableInfo;
};
