/*
 * Runs the program's unit set-up in a fixed order: first the logger, then the settings from the
 * configuration file and the launcher setting, then class registration. FinalizeUnits undoes only
 * the registrations.
 */
#include "app/UStartup.h"

#include "app/UAppSettings.h"
#include "db/access/UAccessDBClassInit.h"
#include "db/access/UAccessDateFormatParser.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "db/sqlite/USqliteDateFormatParser.h"
#include "log/ULog.h"
#include "session/URttiUtil.h"
#include "session/options/UDBImportSettings.h"
#include "session/options/UDBReadSettings.h"

void TStartup::InitializeUnits()
{
    // The Global logger carries the debug buffer from its creation on.
    TLog::Global();
    const QString configFile = ConfigFileName();
    // Both settings groups are loaded from the same configuration file.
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
    // Each database side registers its classes together with its date-format parser.
    RegisterSqliteDBClasses();
    TRttiUtil::RegisterClass<TSqliteDateFormatParser>();
    RegisterAccessDBClasses();
    TRttiUtil::RegisterClass<TAccessDateFormatParser>();
}
