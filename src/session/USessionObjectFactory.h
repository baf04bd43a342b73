// The framework-level interface of a session object factory.
#pragma once

#include "util/UObject.h"

#include <QString>

#include <memory>

class TTaskSession;

// What the command-line runner asks of the factory that knows the program's session files.
class TSessionObjectFactory : public TObject
{
public:
    // True when FileName is a session file of this program (judged by its extension).
    virtual bool IsSessionFile(const QString &FileName) const = 0;
    // The session stored in FileName, loaded; the caller owns it. Errors of the file or of its
    // databases pass to the caller.
    virtual std::unique_ptr<TTaskSession> LoadSession(const QString &FileName) const = 0;
};
