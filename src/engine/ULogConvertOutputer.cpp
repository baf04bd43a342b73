/*
 * Routes the shared status's error, notice and end-of-item fields to Output; item start and
 * progress write nothing.
 */
#include "engine/ULogConvertOutputer.h"

#include "engine/UConvertStatus.h"

void TLogConvertOutputer::DoError()
{
    Output(FStatus->LastError);
}

void TLogConvertOutputer::DoMessage()
{
    Output(FStatus->Message);
}

void TLogConvertOutputer::DoEnd()
{
    // For example 1500 rows over 65,000 ms with 3 errors read "1500 records    Elapsed: 00:01:05.
    // 3 rows can not convert.".
    QString line = QString::number(FStatus->ConvertedRows) + QStringLiteral(" records") + QStringLiteral("    Elapsed: ")
                   + ElapsedText(FStatus->EndTime - FStatus->StartTime);
    if (FStatus->ErrorCount > 0)
        line += QStringLiteral(".  ") + QString::number(FStatus->ErrorCount) + QStringLiteral(" rows can not convert.");
    if (!FStatus->SourceDesc.isEmpty() && !FStatus->DestDesc.isEmpty()) {
        Output(FStatus->SourceDesc);
        Output(FStatus->DestDesc);
    }
    Output(line);
}
