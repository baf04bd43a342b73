// Where the items of a tables-to-tables session are written.
#pragma once

#include "session/UDataConvertModel.h"
#include "session/options/UReferableItems.h"

class TDestOptions;

class TDestSetContainOptions : public TDataConvertModel
{
public:
    // Points Options at the destination of source item Item.
    virtual void ConfigDestOptions(TDestOptions *Options, const TReferableItems &Item) const = 0;
    // True when Name does not exist yet and will be created.
    virtual bool IsNewItem(const QString &Name) const;
    virtual QString GetDescription() const = 0;
    // Re-reads what the container holds.
    virtual void Refresh();
    // The destination name of a source item: "\" and "/" become "_".
    virtual QString MakeItemName(const QString &SourceName) const;
};
