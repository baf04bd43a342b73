// The window mode's Qt application object, which hands escaping errors to one handler.
#pragma once

#include <QApplication>

#include <functional>

// Qt does not let an exception pass out of an event handler, so every event is delivered inside
// a protected block: an error that escapes a handler reaches the installed handler (the
// application object's HandleException) instead of ending the process.
class TGuardedApplication : public QApplication
{
public:
    using TExceptionHandler = std::function<void(const QString &Message)>;

    TGuardedApplication(int &argc, char **argv);

    // Installs the application-wide handler; an empty handler removes it.
    static void SetExceptionHandler(TExceptionHandler Handler);

    bool notify(QObject *Receiver, QEvent *Event) override;
};
