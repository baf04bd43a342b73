/*
 * Keeps unowned appender pointers in insertion order; Log filters them by threshold and prepends
 * the level tag.
 */
#include "ULogger.h"

#include <algorithm>

void TLogger::AddAppender(TLogAppender *appender)
{
    FAppenders.push_back(appender);
}

void TLogger::RemoveAppender(TLogAppender *appender)
{
    // Adding an appender twice delivers each message twice; this drops every copy.
    std::erase(FAppenders, appender);
}

void TLogger::Log(TLogLevel level, const QString &text)
{
    for (TLogAppender *appender : FAppenders) {
        if (level >= appender->Threshold())
            appender->Append(LogLevelTag(level) + text);
    }
}
