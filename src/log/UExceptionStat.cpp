#include "UExceptionStat.h"

#include "ULog.h"
#include "UMemoryLogAppender.h"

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
    if (reportHandler())
        reportHandler()(title, GetText());
    Clear();
}

void TExceptionStat::SetReportHandler(ReportHandler handler)
{
    reportHandler() = std::move(handler);
}
