// The columns of a table or query on one database side.
#pragma once

#include "db/UTableStruct.h"

class TDBObjectFactory;

// A table structure filled from its side's database: the database type texts from the
// dictionary and the field type codes from the result set of a statement.
class TDBTableStruct : public TTableStruct
{
public:
    // The side (not owned); also sets the kind from the side's kind name.
    void SetFactory(TDBObjectFactory *factory);
    TDBObjectFactory *GetFactory() const { return Factory; }

    // Fills the structure for Schema and TableName.
    void FillStruct();
    // Column names (all in use) and field type codes of the result of sql; errors propagate.
    void FillStructFromSql(const QString &sql);
    // As FillStructFromSql for a query of the user's: a column taken straight from a table column
    // gets the code of that column's declared type, so that a table made after the query has the
    // kinds a table made after the source table would have (a SQLite DATETIME column, read as
    // text, still gives a date column). Expressions keep the code of their values.
    void FillStructFromQuery(const QString &sql);

private:
    void FillFromResult(const QString &sql, bool byDeclaredType);

    TDBObjectFactory *Factory = nullptr;
};
