// The "Create Table" of the object browser: a new table designed from nothing.
#pragma once

#include "ddl/UCreateTableCommand.h"
#include "util/UObject.h"

#include <QString>

class TDBObjectFactory;

// Opens the create-table dialog with an empty design for one database side.
class TNewTableCreator : public TObject
{
public:
    // side runs the statements and offers its schemas (not owned).
    TNewTableCreator(TDBObjectFactory *side, TCreateTableDialog dialog);

    // Lets the user design and create a table; the name it was created under, empty when the
    // user cancelled.
    QString Execute();

private:
    TDBObjectFactory *Side;
    TCreateTableCommand Command;
};
