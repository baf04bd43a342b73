// The source column of a table map: which source items are paired.
#pragma once

#include "session/UDataConvertModel.h"
#include "session/options/UItemMapItem.h"

#include <QList>
#include <QStringList>

class TSourceSetOptions;

class TItemMapSourceColumnOptions : public TDataConvertModel
{
public:
    // The pair list shared with the item map (not owned).
    void SetItems(QList<TItemMapItem> *Items) { FItems = Items; }
    void SetSourceSetOptions(TSourceSetOptions *Options) { FSourceSetOptions = Options; }

    QStringList GetSourceNames() const;
    // One included pair without destination per name, replacing all pairs.
    void SetSourceNames(const QStringList &List);

    // Writes nothing: the destination column stores the pairs.
    void SaveToFile(const QString &FileName, const QString &Section) const override;
    // Pairs from SelectedItems, or the older keys SelectedTables, then Tables.
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    // The pairs are compared by the item map.
    bool IsSame(const TDataConvertModel *Other) const override;

protected:
    QList<TItemMapItem> *FItems = nullptr;
    TSourceSetOptions *FSourceSetOptions = nullptr;
};
