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

private:
    TDBObjectFactory *Factory = nullptr;
};
