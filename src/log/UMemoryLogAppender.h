// Log output kept in memory with a size cap.
#pragma once

#include "ULogAppender.h"
#include "util/StringList.h"

#include <mutex>

/// Keeps every message as a line "yyyy-mm-dd hh:mm:ss:zzz" + tab + message. With a capacity,
/// every 1,001st append checks the size: when the joined text is longer than the capacity it is
/// replaced by "......" and its last (capacity - 6) characters, so it is then exactly `capacity`
/// characters long. Between checks the text may grow past the capacity (checking joins it all).
/// Safe to use from several threads (the update check logs from its own).
class TMemoryLogAppender : public TLogAppender
{
public:
    /// `capacity` is the most characters the joined text keeps; 0 means no cap.
    explicit TMemoryLogAppender(int capacity = 0);

    void Append(const QString &text) override;
    /// The kept lines, each followed by CR LF.
    QString GetText() const;
    /// Drops all kept lines.
    void Clear();

private:
    void CutToCapacity();

    mutable std::mutex FLock;

    int FAppendCount = 0;
    StringList FLines;
    int FCapacity = 0;
};
