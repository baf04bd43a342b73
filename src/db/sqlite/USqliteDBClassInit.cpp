/*
 * Registers the four SQLite classes with TRttiUtil, so they can be created by name: logon option,
 * dialect helper, dictionary and table creator.
 */
#include "db/sqlite/USqliteDBClassInit.h"

#include "db/sqlite/USqliteDBDictionary.h"
#include "db/sqlite/USqliteDBHelper.h"
#include "db/sqlite/USqliteDBLogonOption.h"
#include "db/sqlite/USqliteTableCreator.h"
#include "session/URttiUtil.h"

void RegisterSqliteDBClasses()
{
    TRttiUtil::RegisterClass<TSqliteDBLogonOption>();
    TRttiUtil::RegisterClass<TSqliteDBHelper>();
    TRttiUtil::RegisterClass<TSqliteDBDictionary>();
    TRttiUtil::RegisterClass<TSqliteTableCreator>();
}
