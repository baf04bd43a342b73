// Log output into a text file.
#pragma once

#include "ULogAppender.h"

/// Appends every message as one time-stamped line to a file (`WriteLogLine`). An appender with
/// an empty file name swallows every message.
class TFileLogAppender : public TLogAppender
{
public:
    explicit TFileLogAppender(const QString &fileName);

    void Append(const QString &text) override;
    const QString &FileName() const { return FFileName; }

private:
    QString FFileName;
};
