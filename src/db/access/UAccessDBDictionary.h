// Structure of a Microsoft Access database.
#pragma once

#include "db/UUniDBDictionary.h"

// A column named "id" (any case) is taken as the primary key without reading the catalog;
// otherwise the key comes from the catalog's "SpecialColumns".
class TAccessDBDictionary : public TUniDBDictionary
{
public:
    void FillConstraints(const QString &schema, const QString &table, TTableInfo &info) const override;
    QStringList GetSchemas() const override;
    QString GetDefaultSchema() const override;
};
