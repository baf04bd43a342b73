// The source side of a session: the current source item and how many items there are.
#pragma once

#include "session/UDataConvertModel.h"

#include <QStringList>

#include <memory>

class TSourceOptions;

class TSourceSetOptions : public TDataConvertModel
{
public:
    // Creates the current item through the program's session object factory ("SourceOptions"
    // of ItemType).
    explicit TSourceSetOptions(const QString &ItemType);
    ~TSourceSetOptions() override;

    const QString &GetItemType() const { return ItemType; }
    TSourceOptions *GetCurrent() const { return FCurrent.get(); }

    // Which items were converted before; nothing to do for database sources.
    virtual void SetConvertedItems(const QStringList &List);
    // Makes item Index the current one.
    virtual void SelectItem(int Index) = 0;
    virtual int GetItemCount() const = 0;
    virtual QString GetDescription() const = 0;

protected:
    QString ItemType;
    std::unique_ptr<TSourceOptions> FCurrent;
};
