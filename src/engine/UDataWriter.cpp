/*
 * Builds a writer's description from its class name and its destination description.
 */
#include "engine/UDataWriter.h"

QString TDataWriter::GetDescription() const
{
    return QStringLiteral("DataWriter class ") + ClassName() + QStringLiteral("\r\n Desc: ") + GetDestDesc();
}
