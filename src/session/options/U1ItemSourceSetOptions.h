// The source side of a one-item session.
#pragma once

#include "session/options/USourceSetOptions.h"

// One item; saving and loading pass straight to it.
class T1ItemSourceSetOptions : public TSourceSetOptions
{
public:
    using TSourceSetOptions::TSourceSetOptions;

    void SaveToFile(const QString &FileName, const QString &Section) const override;
    // Loads the item and re-reads its columns.
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;
    QString GetDebugInfo() const override;

    void SelectItem(int Index) override;
    int GetItemCount() const override;
    QString GetDescription() const override;
};
