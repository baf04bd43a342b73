/*
 * Holds the configured default column type in a function-local static. LoadFromFile replaces it
 * each time it runs, and DefaultFieldType returns it.
 */
#include "session/options/UDBImportSettings.h"

#include "app/UMyIniFile.h"

#include <QFileInfo>

namespace {

QString &DefaultFieldTypeValue()
{
    // Built on first use; empty until a load runs.
    static QString value;
    return value;
}

} // namespace

void TDBImportSettings::LoadFromFile(const QString &ConfigFile)
{
    QString value;
    if (QFileInfo::exists(ConfigFile))
        value = TMyIniFile(ConfigFile).ReadString(QStringLiteral("DBImport"),
                                                  QStringLiteral("DefaultFieldType"), QString());
    // Assigned even when the file is missing, so a later load clears any earlier value.
    DefaultFieldTypeValue() = value;
}

QString TDBImportSettings::DefaultFieldType()
{
    return DefaultFieldTypeValue();
}
