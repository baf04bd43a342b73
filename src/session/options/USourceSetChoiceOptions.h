// Which items of a source set are chosen.
#pragma once

#include "session/UDataConvertModel.h"

#include <QStringList>

class TSourceOptions;

class TSourceSetChoiceOptions : public TDataConvertModel
{
public:
    // The first chosen item, or empty.
    virtual QString GetFirstItem() const = 0;
    virtual int GetItemCount() const = 0;
    // Points Options at chosen item Index.
    virtual void ConfigSourceOptions(TSourceOptions *Options, int Index) const = 0;
    // The position of Name among the chosen items, or -1.
    virtual int IndexOfItem(const QString &Name) const = 0;
    virtual QStringList GetItems() const = 0;
    virtual QString GetDescription() const = 0;
    // The caption shown for an item: its name.
    virtual QString GetItemCaption(const QString &Name) const;
    // Which items were converted before; nothing to do for database sources.
    virtual void SetConvertedItems(const QStringList &List);
};
