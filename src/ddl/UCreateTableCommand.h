// The column list the create-table dialog starts from.
#pragma once

#include "util/StringList.h"
#include "util/UObject.h"

class TTableCreateHelper;
class TTableCreator;

// Prepares a new table for the create-table dialog when it starts from a list of columns (a query
// result) instead of a mapped source table. The dialog itself lives with the user interface.
class TCreateTableCommand : public TObject
{
public:
    // The columns the dialog shows, as name=type text: the helper's typed columns when it has
    // any, otherwise its column names with the creator's default type. An empty name becomes
    // "Field_" + its position (from 1), and a repeated name gets "_2", "_3" … until it is unused.
    static StringList BuildColumnList(const TTableCreateHelper &helper, const TTableCreator &creator);
};
