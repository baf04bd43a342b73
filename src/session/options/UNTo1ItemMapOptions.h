// The item map of similar-tables sessions: every source table into the one destination.
#pragma once

#include "session/options/UItemMapOptions.h"

// All items write through one writer into one table: the destination is marked shared, and
// first and last so that only the first item prepares the writer and only the last finishes it.
class TNTo1ItemMapOptions : public TItemMapOptions
{
public:
    void SaveToFile(const QString &FileName, const QString &Section) const override;
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;
    void SelectItem(int Index) override;
};
