// The schema row of a source page: schema combo and "Show Views".
#pragma once

#include "ui/wizard/UDataConvertView.h"

class TDBDictionary;
class TSourceSchemaUIPackage;

// A database without schemas (SQLite) shows no schema combo; Show Views then stands at the
// row's left edge.
class TSourceSchemaView : public TDataConvertView
{
public:
    // Dictionary may be null (an unconnected side): the combo stays empty.
    TSourceSchemaView(TSourceSchemaUIPackage &Package, TDBDictionary *Dictionary);

    // Selects Name; a name that is not listed is reported and leaves no selection.
    void SelectSchema(const QString &Name);
    QString GetSchema() const;
    bool GetShowViews() const;
    void SetShowViews(bool Flag);
    bool Validate() override;

private:
    TSourceSchemaUIPackage &FPackage;
};
