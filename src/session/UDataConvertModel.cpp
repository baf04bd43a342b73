/*
 * Default hooks: no post-load work, and a debug line naming the class.
 */
#include "session/UDataConvertModel.h"

void TDataConvertModel::AfterLoad()
{
}

QString TDataConvertModel::GetDebugInfo() const
{
    return QStringLiteral("DataConvertModel class ") + ClassName();
}
