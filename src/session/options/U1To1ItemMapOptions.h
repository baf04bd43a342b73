// The item map of one-item sessions: nothing to choose and nothing to store.
#pragma once

#include "session/options/UItemMapOptions.h"

class T1To1ItemMapOptions : public TItemMapOptions
{
public:
    void SaveToFile(const QString &FileName, const QString &Section) const override;
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;
    void SelectItem(int Index) override;
};
