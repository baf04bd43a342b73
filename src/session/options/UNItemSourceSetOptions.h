// The source side of a session over many items of one schema.
#pragma once

#include "session/options/USourceSetOptions.h"

#include <memory>

class TSourceSetChoiceOptions;

// The choice says which items there are; the current source options are pointed at one of them
// at a time. In tables-to-tables sessions ("SetTypeNToN") an item takes all its columns unless
// MapColumns asks to keep its own selection.
class TNItemSourceSetOptions : public TSourceSetOptions
{
public:
    // SetType is "SetTypeNTo1" or "SetTypeNToN"; it is handed to the current item as well.
    TNItemSourceSetOptions(const QString &ItemType, const QString &SetType);
    ~TNItemSourceSetOptions() override;

    // The choice's keys, then the current item's.
    void SaveToFile(const QString &FileName, const QString &Section) const override;
    // Loads the choice, then the current item (in tables-to-tables sessions only when the file
    // has "MapColumns="), then points the item at the first chosen one and reads its columns.
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;
    QString GetDebugInfo() const override;

    void SelectItem(int Index) override;
    int GetItemCount() const override;
    QString GetDescription() const override;
    void SetConvertedItems(const QStringList &List) override;

    const QString &GetSetType() const { return SetType; }
    int IndexOfItem(const QString &Name) const;
    QStringList GetItems() const;
    QString GetItemCaption(const QString &Name) const;
    TSourceSetChoiceOptions *GetChoice() const { return FChoice.get(); }

private:
    bool IsNToN() const;

    QString SetType;
    std::unique_ptr<TSourceSetChoiceOptions> FChoice;
};
