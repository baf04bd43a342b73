// Base of every options object of a convert session.
#pragma once

#include "util/UObject.h"

#include <QString>

// An options object saves its settings into one section of a session file and reads them back.
// Sessions compare a loaded copy with the current one through IsSame to know whether the user
// changed anything since the last save.
class TDataConvertModel : public TObject
{
public:
    // Writes the object's keys into Section of the INI file FileName.
    virtual void SaveToFile(const QString &FileName, const QString &Section) const = 0;
    // Reads the keys back; missing keys take their defaults.
    virtual void LoadFromFile(const QString &FileName, const QString &Section) = 0;
    // True when Other, an object of the same class, holds the same settings.
    virtual bool IsSame(const TDataConvertModel *Other) const = 0;
    // Rebuilds derived state after LoadFromFile; nothing to rebuild by default.
    virtual void AfterLoad();
    // A description of the settings for the log written before a run.
    virtual QString GetDebugInfo() const;
};
