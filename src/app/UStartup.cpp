#include "app/UStartup.h"

#include "app/UAppSettings.h"
#include "db/access/UAccessDBHelper.h"
#include "db/sqlite/USqliteDBHelper.h"
#include "log/ULog.h"
#include "session/URttiUtil.h"
#include "session/options/UDBImportSettings.h"
#include "session/options/UDBReadSettings.h"

void TStartup::InitializeUnits()
{
    // The Global logger carries the debug buffer from its creation on.
    TLog::Global();
    const QString configFile = ConfigFileName();
    TDBImportSettings::LoadFromFile(configFile);
    TDBReadSettings::LoadFromFile(configFile);
    LoadAppSettings();
    RegisterClasses();
}

void TStartup::FinalizeUnits()
{
    TRttiUtil::Clear();
}

QString TStartup::ConfigFileName()
{
    return GetAppDataFolder(QStringLiteral("Quillmoor")) + QStringLiteral("config.ini");
}

void TStartup::RegisterClasses()
{
    TRttiUtil::RegisterClass<TSqliteDBHelper>();
    TRttiUtil::RegisterClass<TAccessDBHelper>();
}
