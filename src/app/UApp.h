// The root of the application object: run-mode choice, exception hook and error log file.
#pragma once

#include "util/UObject.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

class TFileLogAppender;

// One application object exists per process (AppInstance). It runs the program in one of two
// modes: with any command-line argument the silent command-line runner, otherwise (also for
// `--open [FILE]`, see TCmdLineProcessor::IsWindowRequest) the window application.
class TApp : public TObject
{
public:
    ~TApp() override;

    // The Qt application object for this process's mode, created before anything else touches
    // Qt: any argument gives a plain QCoreApplication, which needs no display; none (or
    // `--open [FILE]`) gives the window application, whose event delivery reports escaping errors.
    static std::unique_ptr<QCoreApplication> CreateQtApplication(int &argc, char **argv);

    // The running application object; raises "TApp not create." when there is none.
    static TApp *GetInstance();
    // True only while a window-mode run is under way.
    static bool IsGUIMode();

    // The executable's file name without its folder and without the first ".exe" (matched
    // case-sensitively, so "QUILLMOOR.EXE" keeps its extension).
    static QString AppNameOf(const QString &ExecutablePath);

    const QString &AppName() const { return FAppName; }

    // True when the process was started with at least one argument, other than `--open [FILE]`.
    virtual bool IsCmdLineMode() const;
    // Writes the start line, then runs the command-line mode or the window mode. Returns the
    // process exit code: 0, or 1 when a command-line run did not do everything it was asked
    // (the window mode always gives 0).
    virtual int Run();
    // The command-line mode: true when everything asked succeeded; the base has nothing to run.
    virtual bool RunCmdLine();
    // The window mode: runs the main window until it closes.
    virtual void RunGUI() = 0;
    // Operating system, system language and decimal separator, one per line, for error reports.
    virtual QString GetEnvironmentInfo() const;

    // The application-wide handler of errors that escape the window's event handlers: logs the
    // message at level error, shows it and clears the error buffer so it is reported once.
    void HandleException(const QString &Message);
    // Shows Text in the error report when the window mode runs; nothing otherwise.
    void ShowError(const QString &Text);

protected:
    TApp();

    // Opens the error report with Text; the window mode's only way to show an error.
    virtual void ShowExceptionReport(const QString &Text);

private:
    void StartLogging();
    void StopLogging();

    bool FGUIMode = false;
    std::unique_ptr<TFileLogAppender> FLogAppender;
    QString FAppName;
};

// The application object of the process, or null before construction and after destruction.
extern TApp *AppInstance;
