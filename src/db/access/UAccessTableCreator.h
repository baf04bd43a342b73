// Table creation in an Access database.
#pragma once

#include "ddl/UTableCreator.h"

// Access columns are declared without defaults or AutoNumber: a key copied from the source keeps
// its values only as a plain number column. Column names are limited to 64 characters.
class TAccessTableCreator : public TTableCreator
{
public:
    TAccessTableCreator();

    // The Jet SQL type for the names the create-table dialog shows ("Date/Time" → "DateTime",
    // "AutoNumber" → "Counter", "Yes/No" → "YESNO", "OLE Object" → "LONGBINARY").
    QString ConvertTypeName(const QString &typeText) const override;
    bool SupportsDefaultValue() const override;
    int MaxFieldNameLength() const override;

protected:
    std::unique_ptr<TDBHelper> CreateHelper() const override;
    QString GetDefaultClause() const override;
    QString GetAutoIncrementClause() const override;
    void FillTypeNames() override;
    void FillLobTypeNames() override;
};
