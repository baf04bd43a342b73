// What an unattended run checks of a session file before it runs it.
#pragma once

#include <QString>

class TConvertSession;

/// A session file that is garbage, empty or incomplete would run as a session of nothing and
/// report success. The checks name what is wrong, so that the run can say "invalid session file"
/// and why.
class TSessionFileCheck
{
public:
    /// What is wrong with the file's settings before it is loaded: no "Load" section, a
    /// `ConvertType` that is none of the four kinds, a `LoadType` its kind does not define.
    /// Empty when nothing is.
    static QString CheckFile(const QString &FileName);
    /// What is wrong with the loaded session: it names nothing to convert. Empty when nothing is.
    static QString CheckSession(TConvertSession &Session);
};
