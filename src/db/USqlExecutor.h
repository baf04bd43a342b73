// Running SQL text against a database side.
#pragma once

#include "util/UObject.h"

#include <QString>

// Runs a text of one or more SQL statements; what splits and runs them is the descendant's.
class TSqlExecutor : public TObject
{
public:
    // Runs every statement of sql in order; true when all succeeded. A failing statement raises
    // the database's message; the statements before it stay applied.
    virtual bool Execute(const QString &sql) = 0;
};
