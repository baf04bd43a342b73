/*
 * Moves an Access logon between command-line parameters, a live connection, registry keys and INI
 * sections. Each registry and INI step runs the base class first and then handles Database and
 * Username. The driver version is never stored; ApplyToConnection derives it from the file suffix.
 */
#include "db/access/UAccessDBLogonOption.h"

#include "app/UMyIniFile.h"
#include "app/URegistryUtil.h"
#include "platform/dbc/Connection.h"
#include "util/StringList.h"

#include <QFileInfo>

bool TAccessDBLogonOption::Validate()
{
    if (Database.isEmpty()) {
        ErrorMessage = QStringLiteral("Please choose Access file.");
        return false;
    }
    // A path that does not exist fails here, and the message names the path.
    if (!QFileInfo::exists(Database)) {
        ErrorMessage = QStringLiteral("File ") + Database + QStringLiteral(" not exists.");
        return false;
    }
    return true;
}

void TAccessDBLogonOption::LoadFromParams(const StringList &params)
{
    Username = ParamValue(params, QStringLiteral("access_username"), QStringLiteral("username"));
    Password = ParamValue(params, QStringLiteral("access_password"), QStringLiteral("password"));
    Database = ParamValue(params, QStringLiteral("access_database"), QStringLiteral("database"));
    // The value is lower-cased and only one name is read, with no generic fallback. "True" becomes
    // "true", and a missing value becomes "False".
    UseUnicode = ParamValue(params, QStringLiteral("access_unicode")).toLower();
    if (UseUnicode.isEmpty())
        UseUnicode = QStringLiteral("False");
}

QString TAccessDBLogonOption::GetCommandLineOptions() const
{
    return CommandLineOption(QStringLiteral("access_username"), Username)
           + CommandLineOption(QStringLiteral("access_password"), Password)
           + CommandLineOption(QStringLiteral("access_database"), Database)
           + CommandLineOption(QStringLiteral("access_unicode"), UseUnicode);
}

void TAccessDBLogonOption::LoadFromConnection(const dbc::Connection &connection)
{
    // Reads back each field ApplyToConnection sets except DriverVersion.
    Username = connection.userName();
    Password = connection.password();
    Database = connection.database();
    UseUnicode = connection.specificOptions().value(QStringLiteral("UseUnicode"));
}

void TAccessDBLogonOption::ApplyToConnection(dbc::Connection &connection) const
{
    connection.setDatabase(Database);
    connection.setUserName(Username);
    connection.setPassword(Password);
    StringList &options = connection.specificOptions();
    options.setValue(QStringLiteral("UseUnicode"), UseUnicode);
    // "Shop.ACCDB" gives "dvAccdb" because the suffix is lower-cased; "shop.mdb" or a name with no
    // suffix gives "dvAuto".
    const bool accdb = QFileInfo(Database).suffix().toLower() == QLatin1String("accdb");
    options.setValue(QStringLiteral("DriverVersion"),
                     accdb ? QStringLiteral("dvAccdb") : QStringLiteral("dvAuto"));
}

QString TAccessDBLogonOption::GetDBType() const
{
    return QStringLiteral("Access");
}

void TAccessDBLogonOption::ReadRegistryValues(const QString &key)
{
    // Base fields load first. This override adds only Database and Username, so Password and
    // UseUnicode are not read from the registry here.
    TDBLogonOption::ReadRegistryValues(key);
    Database = ReadRegString(key, QStringLiteral("Database"));
    Username = ReadRegString(key, QStringLiteral("Username"));
}

void TAccessDBLogonOption::WriteRegistryValues(const QString &key) const
{
    TDBLogonOption::WriteRegistryValues(key);
    WriteRegString(key, QStringLiteral("Database"), Database);
    WriteRegString(key, QStringLiteral("Username"), Username);
}

// Mirrors the registry pair with the same two keys; a missing key reads as empty.
void TAccessDBLogonOption::ReadIniValues(const TMyIniFile &ini, const QString &section)
{
    TDBLogonOption::ReadIniValues(ini, section);
    Username = ini.ReadString(section, QStringLiteral("Username"), QString());
    Database = ini.ReadString(section, QStringLiteral("Database"), QString());
}

void TAccessDBLogonOption::WriteIniValues(TMyIniFile &ini, const QString &section) const
{
    TDBLogonOption::WriteIniValues(ini, section);
    ini.WriteString(section, QStringLiteral("Username"), Username);
    ini.WriteString(section, QStringLiteral("Database"), Database);
}
