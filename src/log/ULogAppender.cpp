/*
 * Maps a level to the text a logger puts before each message; every tag ends in a tab.
 */
#include "ULogAppender.h"

QString LogLevelTag(TLogLevel level)
{
    switch (level) {
    case llInfo:
        return QStringLiteral("[info]\t");
    case llWarn:
        return QStringLiteral("[warn]\t");
    case llError:
        return QStringLiteral("[error]\t");
    case llFatal:
        return QStringLiteral("[fatal]\t");
    default:
        return QStringLiteral("[debug]\t");
    }
}
