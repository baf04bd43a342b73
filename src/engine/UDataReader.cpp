/*
 * Gives every reader its default position and description texts, plus a preview open that simply
 * opens the whole source.
 */
#include "engine/UDataReader.h"

QString TDataReader::GetPositionDesc() const
{
    // For example, row index 5 gives " Row 5".
    return QStringLiteral(" Row ") + QString::number(GetRowIndex());
}

QString TDataReader::GetDescription() const
{
    return QStringLiteral("DataReader class ") + ClassName() + QStringLiteral("\r\n Desc: ")
           + GetSourceDesc();
}

void TDataReader::OpenFirst(int)
{
    Open();
}
