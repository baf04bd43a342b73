// The table, load type and update key rows of the destination page.
#pragma once

#include "ui/wizard/UDataConvertView.h"

#include <QStringList>

class TDBDictionary;
class TDestTableUIPackage;

// The update key row is shown for "Update" and "Upsert" only; its list holds the table's key
// fields first, then every other field.
class TDestTableView : public TDataConvertView
{
public:
    // Dictionary may be null (an unconnected side): the lists stay empty.
    TDestTableView(TDestTableUIPackage &Package, TDBDictionary *Dictionary);

    // Lists the schema's tables when it changed, keeping the selection.
    void SetSchema(const QString &Name);
    const QString &GetSchema() const { return FSchema; }
    // Lists the tables again and selects the current one when still there.
    void RefillTables();
    // Selects Name (none when it is not listed) and lists its key candidates.
    void SelectTable(const QString &Name);
    // Selects the listed table named Name ignoring letter case; false when there is none.
    bool SelectTableIfPresent(const QString &Name);
    QString GetTable() const;
    void SelectLoadType(const QString &Text);
    QString GetLoadType() const;
    void SelectUpdateKey(const QString &Text);
    QString GetUpdateKey() const;
    bool Validate() override;

private:
    void RefillUpdateKeys();
    void ShowUpdateKey();

    TDestTableUIPackage &FPackage;
    TDBDictionary *FDictionary;
    QString FSchema;
};
