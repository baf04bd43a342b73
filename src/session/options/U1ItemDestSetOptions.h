// The destination side of a session with one destination table.
#pragma once

#include "session/options/UDestSetOptions.h"

class T1ItemDestSetOptions : public TDestSetOptions
{
public:
    using TDestSetOptions::TDestSetOptions;

    void SaveToFile(const QString &FileName, const QString &Section) const override;
    // Loads the item and reads its table's structure.
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;
    QString GetDebugInfo() const override;

    // The one destination serves every item.
    void SelectItem(const TReferableItems &Item) override;
    QString GetDescription() const override;
};
