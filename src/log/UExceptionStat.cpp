/*
 * Keeps the process-wide error buffer and report handler in function-local statics, so both exist
 * from first use. Start attaches the buffer to the Global logger at error threshold, and Stop
 * detaches it before freeing it, since loggers do not own their appenders. ShowIfErrors takes and
 * clears the text, then calls the handler directly or queues it on the application's thread.
 */
#include "UExceptionStat.h"

#include "ULog.h"
#include "UMemoryLogAppender.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>

namespace {

const int kErrorBufferCapacity = 1024;

std::unique_ptr<TMemoryLogAppender> &errorBuffer()
{
    static std::unique_ptr<TMemoryLogAppender> buffer;
    return buffer;
}

TExceptionStat::ReportHandler &reportHandler()
{
    static TExceptionStat::ReportHandler handler;
    return handler;
}

} // namespace

void TExceptionStat::Start()
{
    // Without this return, a second Start would free the attached buffer while Global still holds
    // its pointer.
    if (errorBuffer())
        return;
    errorBuffer() = std::make_unique<TMemoryLogAppender>(kErrorBufferCapacity);
    errorBuffer()->SetThreshold(llError);
    TLog::Global()->AddAppender(errorBuffer().get());
}

void TExceptionStat::Stop()
{
    if (!errorBuffer())
        return;
    // Detaching first keeps Global from handing later messages to a freed appender.
    TLog::Global()->RemoveAppender(errorBuffer().get());
    errorBuffer().reset();
}

bool TExceptionStat::HasErrors()
{
    return !GetText().isEmpty();
}

QString TExceptionStat::GetText()
{
    return errorBuffer() ? errorBuffer()->GetText() : QString();
}

void TExceptionStat::Clear()
{
    if (errorBuffer())
        errorBuffer()->Clear();
}

void TExceptionStat::ShowIfErrors(const QString &title)
{
    if (!HasErrors())
        return;
    const QString text = GetText();
    // The text is cleared even when no handler is installed, so the same errors are never reported
    // twice.
    Clear();
    if (!reportHandler())
        return;
    // A conversion started from the window runs on a worker thread, and the handler shows a
    // window, which only the application's thread may do.
    QCoreApplication *app = QCoreApplication::instance();
    if (app != nullptr && QThread::currentThread() != app->thread()) {
        // The lambda holds its own copy of the handler, so a later SetReportHandler does not
        // change a call already queued.
        QMetaObject::invokeMethod(
            app, [handler = reportHandler(), title, text] { handler(title, text); }, Qt::QueuedConnection);
        return;
    }
    reportHandler()(title, text);
}

void TExceptionStat::SetReportHandler(ReportHandler handler)
{
    reportHandler() = std::move(handler);
}
