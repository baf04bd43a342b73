/*
 * Registers the four Access classes (logon option, dialect helper, dictionary and table creator)
 * with the class registry so a database side can build them by name.
 */
#include "db/access/UAccessDBClassInit.h"

#include "db/access/UAccessDBDictionary.h"
#include "db/access/UAccessDBHelper.h"
#include "db/access/UAccessDBLogonOption.h"
#include "db/access/UAccessTableCreator.h"
#include "session/URttiUtil.h"

void RegisterAccessDBClasses()
{
    TRttiUtil::RegisterClass<TAccessDBLogonOption>();
    TRttiUtil::RegisterClass<TAccessDBHelper>();
    TRttiUtil::RegisterClass<TAccessDBDictionary>();
    TRttiUtil::RegisterClass<TAccessTableCreator>();
}
