// Database dictionary over the component layer's catalog.
#pragma once

#include "db/UDBDictionary.h"

// Lists tables and views from the catalog's "Tables" answer and names the connection as logons
// are remembered. Kinds derive "T" + kind + "DBDictionary" for their own keys and schemas.
class TUniDBDictionary : public TDBDictionary
{
public:
    QString GetConnectionName() const override;
    QStringList GetTables(const QString &schema) const override;
    QStringList GetViews(const QString &schema) const override;

protected:
    // TABLE_NAME of every "Tables" row of tableType, in the catalog's order.
    QStringList GetTableNames(const QString &schema, const QString &tableType) const;
};
