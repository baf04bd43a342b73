// What a batch file that runs a saved session consists of.
#pragma once

#include "util/UObject.h"

#include <QString>

// The session file, its run's log file and the batch file to write. On Windows the batch file
// is a ".bat"; elsewhere an executable shell script; both run one command line.
class TBatchOptions : public TObject
{
public:
    // The command-line option that names the session.
    QString OptionName = QStringLiteral("session");
    QString SessionFile;
    QString LogFile;
    QString BatchFile;
    // Why the last Validate failed.
    QString ErrorMessage;

    // False, with ErrorMessage set, when a file name is missing, the session file is not an
    // existing session file, or two of the three names are the same file.
    virtual bool Validate();
    // Writes the batch file, replacing an existing one. Raises when it cannot be written.
    virtual void CreateBatchFile();

    // The command line: the quoted executable, two spaces, OptionName="session file", a space,
    // logfile="log file". Values are quoted so that the shell passes them unchanged.
    QString GetCommandLine() const;
    // The full path of the running executable.
    static QString GetExePath();
    // FileName with its extension replaced by NewExt (with its point).
    static QString ChangeFileExt(const QString &FileName, const QString &NewExt);
    // The extension batch files get on this system: ".bat" on Windows, ".sh" elsewhere.
    static QString BatchFileExt();
    // Text quoted for the batch file's command interpreter.
    static QString QuoteForShell(const QString &Text);

private:
    bool ValidateFiles();
    static bool SameFile(const QString &A, const QString &B);
};
