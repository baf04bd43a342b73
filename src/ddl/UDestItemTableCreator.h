// Destination tables for the items of a tables-to-tables conversion.
#pragma once

#include "ddl/UCreateDestTableCommand.h"
#include "ddl/URelationshipCreator.h"
#include "session/options/UItemTableCreator.h"

class TDBDictionary;
class TSqlExecutor;

// Creates a destination table that an item map asks for: a table source is mapped from its
// source table (keys, defaults, types), any other source (a query) becomes a table of its
// columns typed by their field types. The indexes of a mapped table are created when the item
// is finished, after its rows were written; when the run is over (Finish), the SQLite foreign
// keys among the tables it created become Access relationships.
class TDestItemTableCreator : public TItemTableCreator
{
public:
    // sourceDictionary reads the source tables and destExecutor runs the statements on the
    // destination of kind destKind (neither owned).
    TDestItemTableCreator(const TDBDictionary *sourceDictionary, TSqlExecutor *destExecutor,
                          const QString &destKind);

    // Whether mapped tables get wider types where the source's values need them.
    void SetWidenByData(bool on) { Command.SetWidenByData(on); }

    QString CreateTable(TSourceOptions *Source, const QString &Schema, const QString &Name) override;
    // Creates the indexes of the table created for the finished item.
    void Reset() override;
    // After the last item: the relationships among the tables created (TRelationshipCreator).
    void Finish();

private:
    TCreateDestTableCommand Command;
    QString DestKind;
    bool IndexesPending = false;
    std::unique_ptr<TRelationshipCreator> Relationships;
};
