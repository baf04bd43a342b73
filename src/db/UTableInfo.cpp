/*
 * Reads one Boolean entry of a table description, giving false when it is missing or unreadable.
 */
#include "db/UTableInfo.h"

#include "util/BoolText.h"

bool TTableInfo::IsTrue(const StringList &list, const QString &name)
{
    return StrToBoolDef(list.value(name), false);
}
