/*
 * Delivers every event inside a try block and passes the message of an escaping Exception or
 * std::exception to one process-wide handler, kept in a function-local static.
 */
#include "app/UGuardedApplication.h"

#include "util/Exception.h"

namespace {

TGuardedApplication::TExceptionHandler &Handler()
{
    static TGuardedApplication::TExceptionHandler handler;
    return handler;
}

} // namespace

TGuardedApplication::TGuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

void TGuardedApplication::SetExceptionHandler(TExceptionHandler Handler)
{
    ::Handler() = std::move(Handler);
}

bool TGuardedApplication::notify(QObject *Receiver, QEvent *Event)
{
    // Without a handler nobody could report the error, so it takes its normal course.
    if (!::Handler())
        return QApplication::notify(Receiver, Event);
    try {
        return QApplication::notify(Receiver, Event);
    } catch (const Exception &e) {
        ::Handler()(e.message());
    } catch (const std::exception &e) {
        ::Handler()(QString::fromUtf8(e.what()));
    }
    // An event whose handler threw is reported to Qt as not handled.
    return false;
}
