// How a session treats failing rows and where it logs.
#pragma once

#include "session/UDataConvertModel.h"

class TConvertMiscOptions : public TDataConvertModel
{
public:
    // More failed rows than this stop an item; 0 means no limit. Files without the key get 50.
    int ErrorsToAllow = 0;
    // The conversion log the session appends to; empty for none.
    QString LogFile;
    // Whether tables the run creates from SQLite tables get wider types where the source's values
    // need them (longer texts, 64-bit integers, mixed kinds); off, the declared types hold.
    bool WidenCreatedTypes = true;

    void SaveToFile(const QString &FileName, const QString &Section) const override;
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;
    QString GetDebugInfo() const override;
};
