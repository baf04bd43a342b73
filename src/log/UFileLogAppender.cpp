/*
 * Each message goes to WriteLogLine with the file name given at construction.
 */
#include "UFileLogAppender.h"

#include "ULog.h"

TFileLogAppender::TFileLogAppender(const QString &fileName)
    : FFileName(fileName)
{
}

void TFileLogAppender::Append(const QString &text)
{
    WriteLogLine(FFileName, text);
}
