#include "UDebugHelper.h"

#include "ULog.h"
#include "UMemoryLogAppender.h"

namespace {

const int kDebugBufferCapacity = 524288;

} // namespace

TMemoryLogAppender *TDebugHelper::Buffer()
{
    static TMemoryLogAppender buffer(kDebugBufferCapacity);
    return &buffer;
}

void TDebugHelper::GetLogText(QString &text)
{
    TLog::Global(); // attaches the buffer, in case nothing has logged yet
    text = Buffer()->GetText();
}

void TDebugHelper::Clear()
{
    Buffer()->Clear();
}
