// The destination side of a tables-to-tables session.
#pragma once

#include "session/options/UDestSetOptions.h"

#include <memory>

class TDestSetContainOptions;

// Only the container is stored; each item's destination follows from its source item.
class TNItemDestSetOptions : public TDestSetOptions
{
public:
    explicit TNItemDestSetOptions(const QString &ItemType);
    ~TNItemDestSetOptions() override;

    void SaveToFile(const QString &FileName, const QString &Section) const override;
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;
    void AfterLoad() override;
    QString GetDebugInfo() const override;

    // The container configures the current item, which reads its table's structure.
    void SelectItem(const TReferableItems &Item) override;
    QString GetDescription() const override;
    bool IsNewItem(const QString &Name) const;
    TDestSetContainOptions *GetContain() const { return FContain.get(); }

private:
    std::unique_ptr<TDestSetContainOptions> FContain;
};
