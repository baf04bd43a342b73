// Destination tables for the items of a tables-to-tables conversion.
#pragma once

#include "ddl/UCreateDestTableCommand.h"
#include "session/options/UItemTableCreator.h"

class TDBDictionary;
class TSqlExecutor;

// Creates a destination table that an item map asks for: a table source is mapped from its
// source table (keys, defaults, types), any other source (a query) becomes a table of its
// columns typed by their field types. The indexes of a mapped table are created when the item
// is finished, after its rows were written.
class TDestItemTableCreator : public TItemTableCreator
{
public:
    // sourceDictionary reads the source tables and destExecutor runs the statements on the
    // destination of kind destKind (neither owned).
    TDestItemTableCreator(const TDBDictionary *sourceDictionary, TSqlExecutor *destExecutor,
                          const QString &destKind);

    QString CreateTable(TSourceOptions *Source, const QString &Schema, const QString &Name) override;
    // Creates the indexes of the table created for the finished item.
    void Reset() override;

private:
    TCreateDestTableCommand Command;
    QString DestKind;
    bool IndexesPending = false;
};
