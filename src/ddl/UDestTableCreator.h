// The "Create New Table" of the destination page: a new destination table shaped like the source.
#pragma once

#include "ddl/UCreateTableCommand.h"
#include "util/UObject.h"

#include <QString>

class TDBDictionary;
class TDBObjectFactory;
class TSourceOptions;

// Opens the create-table dialog for the destination side, prefilled from the source item: a
// source table's definition mapped to the destination's types, or the columns of a query typed
// by their field types.
class TDestTableCreator : public TObject
{
public:
    // sourceDictionary reads the source tables; dest is the destination side, whose executor runs
    // the statements and whose dictionary offers the schemas (neither owned).
    TDestTableCreator(const TDBDictionary *sourceDictionary, TDBObjectFactory *dest, TCreateTableDialog dialog);

    // The item the new table is shaped after (not owned).
    void SetSourceOptions(TSourceOptions *options) { SourceOptions = options; }
    // The destination schema the table is created in.
    void SetSchema(const QString &schema) { Schema = schema; }

    // Lets the user design and create the table; the name it was created under, empty when the
    // user cancelled.
    QString Create();

private:
    const TDBDictionary *SourceDictionary;
    TDBObjectFactory *Dest;
    TCreateTableCommand Command;
    TSourceOptions *SourceOptions = nullptr;
    QString Schema;
};
