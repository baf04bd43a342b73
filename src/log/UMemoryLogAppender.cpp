#include "UMemoryLogAppender.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Joining the whole buffer is costly, so its size is checked only once per this many appends.
const int kAppendsBetweenChecks = 1000;
const QString kCutMark = QStringLiteral("......");
const QString kLineEnd = QStringLiteral("\r\n");

} // namespace

TMemoryLogAppender::TMemoryLogAppender(int capacity)
    : FCapacity(capacity)
{
}

void TMemoryLogAppender::Append(const QString &text)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss:zzz"));
    std::lock_guard guard(FLock);
    FLines.add(stamp + u'\t' + text);
    if (FCapacity == 0)
        return;
    if (FAppendCount < kAppendsBetweenChecks) {
        ++FAppendCount;
        return;
    }
    FAppendCount = 0;
    CutToCapacity();
}

QString TMemoryLogAppender::GetText() const
{
    std::lock_guard guard(FLock);
    return FLines.text();
}

void TMemoryLogAppender::Clear()
{
    std::lock_guard guard(FLock);
    FLines.clear();
}

void TMemoryLogAppender::CutToCapacity()
{
    const QString joined = FLines.text();
    if (joined.size() <= FCapacity)
        return;
    const QString kept = kCutMark + joined.right(std::max(0, FCapacity - int(kCutMark.size())));
    // Split only at the CR LF that joined the lines, so that the text is kept exactly, even when
    // a message holds line breaks of its own or the cut fell between CR and LF.
    QStringList lines = kept.split(kLineEnd);
    if (kept.endsWith(kLineEnd))
        lines.removeLast();
    FLines = StringList(lines);
}
