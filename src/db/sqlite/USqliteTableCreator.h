// Table creation in a SQLite database.
#pragma once

#include "ddl/UTableCreator.h"

// SQLite declares defaults and AUTOINCREMENT keys in the column itself, and its index names are
// unique in the whole database, so each index name carries its table's name.
class TSqliteTableCreator : public TTableCreator
{
public:
    TSqliteTableCreator();

    bool SupportsAutoIncrement() const override;

protected:
    std::unique_ptr<TDBHelper> CreateHelper() const override;
    // " DEFAULT '" + the default value, quotes doubled + "' ".
    QString GetDefaultClause() const override;
    QString GetAutoIncrementClause() const override;
    bool IndexNamesAreTableScoped() const override;
    void FillTypeNames() override;
    void FillLobTypeNames() override;
};
