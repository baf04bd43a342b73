// The silent runner of a start with arguments.
#pragma once

#include "util/StringList.h"
#include "util/UObject.h"

#include <memory>

class TConvertSessionObjectFactory;
class TFileLogAppender;
class TLogAppender;
class TLogger;

/// Takes the arguments as name=value pairs (names without regard to case, values trimmed, the
/// first occurrence of a name counts), opens the `logfile` for the `cmdline` logger and runs
/// `DoExecute`. Every failure goes to that log; a `logfile` that cannot be written is said on
/// standard error, where the run's log then goes. Without a `logfile` only errors and warnings
/// are written, to standard error. An argument without "=" is ignored, with a warning.
class TCmdLineProcessor : public TObject
{
public:
    /// Arguments is the list of arguments without the program name.
    explicit TCmdLineProcessor(const QStringList &Arguments);
    ~TCmdLineProcessor() override;

    /// Whether the arguments are `--open FILE`, or `--open` alone (what a desktop entry's
    /// "--open %f" gives when started from the menu). Such a start shows the window, with the
    /// file (TOpenRequest), instead of running here, so a desktop can open session files in the
    /// program without giving a lone session file a second meaning. Any other arguments keep
    /// their name=value meaning.
    static bool IsWindowRequest(const QStringList &Arguments);
    /// The file of `--open FILE`; empty for any other arguments.
    static QString WindowOpenFile(const QStringList &Arguments);

    void SetSessionObjectFactory(TConvertSessionObjectFactory *Factory) { FSessionObjectFactory = Factory; }
    /// False when there are no arguments or `DoExecute` failed or raised.
    bool Execute();

protected:
    /// True only when everything the arguments ask for succeeded.
    virtual bool DoExecute() { return false; }
    /// The trimmed value of the first argument named Name, or an empty text.
    QString ParamValue(const QString &Name) const;
    const StringList &GetParams() const { return FParams; }

    QString FLogFile;
    // The `logfile` cannot be written: the run logs to standard error instead.
    bool FLogToStdErr = false;
    TConvertSessionObjectFactory *FSessionObjectFactory = nullptr;
    TLogger *FLogger;

private:
    bool ParseParams();

    QStringList FArguments;
    StringList FParams;
    std::unique_ptr<TLogAppender> FLogAppender;
};
