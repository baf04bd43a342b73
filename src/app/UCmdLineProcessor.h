// The silent runner of a start with arguments.
#pragma once

#include "util/StringList.h"
#include "util/UObject.h"

#include <memory>

class TConvertSessionObjectFactory;
class TFileLogAppender;
class TLogger;

/// Takes the arguments as name=value pairs (names without regard to case, values trimmed, the
/// first occurrence of a name counts), opens the `logfile` for the `cmdline` logger and runs
/// `DoExecute`. Every failure goes to that log only.
class TCmdLineProcessor : public TObject
{
public:
    /// Arguments is the list of arguments without the program name.
    explicit TCmdLineProcessor(const QStringList &Arguments);
    ~TCmdLineProcessor() override;

    void SetSessionObjectFactory(TConvertSessionObjectFactory *Factory) { FSessionObjectFactory = Factory; }
    /// False when there are no arguments or `DoExecute` failed or raised.
    bool Execute();

protected:
    virtual bool DoExecute() { return false; }
    /// The trimmed value of the first argument named Name, or an empty text.
    QString ParamValue(const QString &Name) const;
    const StringList &GetParams() const { return FParams; }

    QString FLogFile;
    TConvertSessionObjectFactory *FSessionObjectFactory = nullptr;
    TLogger *FLogger;

private:
    bool ParseParams();

    QStringList FArguments;
    StringList FParams;
    std::unique_ptr<TFileLogAppender> FLogAppender;
};
