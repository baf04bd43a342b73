// The framework-level interface of a session object factory.
#pragma once

#include "util/UObject.h"

#include <QString>

// What the command-line runner asks of the factory that knows the program's session files.
class TSessionObjectFactory : public TObject
{
public:
    // True when FileName is a session file of this program (judged by its extension).
    virtual bool IsSessionFile(const QString &FileName) const = 0;
};
