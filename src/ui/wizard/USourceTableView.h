// The table row of the table source page.
#pragma once

#include "ui/wizard/UDataConvertView.h"

class TDBDictionary;
class TSourceTableUIPackage;

// Lists the tables of its schema, and the schema's views after them when Show Views is on.
class TSourceTableView : public TDataConvertView
{
public:
    TSourceTableView(TSourceTableUIPackage &Package, TDBDictionary *Dictionary);

    // Each refills the list when the value changes, keeping the selected name when listed.
    void SetSchema(const QString &Name);
    void SetShowViews(bool Flag);
    // A name that is not listed is reported and leaves no selection.
    void SelectTable(const QString &Name);
    QString GetTable() const;
    bool GetShowViews() const { return FShowViews; }
    bool Validate() override;

private:
    void RefillTables();

    TSourceTableUIPackage &FPackage;
    TDBDictionary *FDictionary;
    QString FSchema;
    bool FShowViews = false;
};
