// The destination side of a session: the current destination item.
#pragma once

#include "session/UDataConvertModel.h"
#include "session/options/UReferableItems.h"

#include <memory>

class TDestOptions;

class TDestSetOptions : public TDataConvertModel
{
public:
    // Creates the current item through the program's session object factory ("DestOptions" of
    // ItemType).
    explicit TDestSetOptions(const QString &ItemType);
    ~TDestSetOptions() override;

    const QString &GetItemType() const { return ItemType; }
    TDestOptions *GetCurrent() const { return FCurrent.get(); }

    // Points the current item at the destination of the source item Item.
    virtual void SelectItem(const TReferableItems &Item) = 0;
    virtual QString GetDescription() const = 0;

protected:
    QString ItemType;
    std::unique_ptr<TDestOptions> FCurrent;
};
