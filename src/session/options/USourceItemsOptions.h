// The names of the items chosen from a set.
#pragma once

#include "session/UDataConvertModel.h"
#include "util/StringList.h"

class TSourceItemsOptions : public TDataConvertModel
{
public:
    StringList FItems;

    // Writes SelectedItems as comma text.
    void SaveToFile(const QString &FileName, const QString &Section) const override;
    // Reads SelectedItems; older files: Tables, then Collections (comma text), then TableMaps
    // (the included names of a table map).
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;

    // The names whose include flag is true in a table map text: entries "flag;name" joined by
    // "|" (oldest files use "#" for ";").
    static QStringList IncludedNamesOfTableMaps(const QString &Text);
};
