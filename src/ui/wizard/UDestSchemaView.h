// The schema row of a destination page, with the schema's tables when the page lists them.
#pragma once

#include "ui/wizard/UDataConvertView.h"

class TDBDictionary;
class TDestSchemaUIPackage;

// A database without schemas (Access) shows no schema combo.
class TDestSchemaView : public TDataConvertView
{
public:
    // Dictionary may be null (an unconnected side): everything stays empty.
    TDestSchemaView(TDestSchemaUIPackage &Package, TDBDictionary *Dictionary);

    // Selects Name, or the first schema when Name is not listed; then lists its tables.
    void SelectSchema(const QString &Name);
    QString GetSchema() const;
    // Lists the selected schema's tables in the table grid, when the page has one.
    void RefillTables();

private:
    void UserChangedSchema(QObject *Sender);

    TDestSchemaUIPackage &FPackage;
    TDBDictionary *FDictionary;
};
