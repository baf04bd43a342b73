#include "db/sqlite/USqliteDBLogonOption.h"

#include "app/UMyIniFile.h"
#include "app/URegistryUtil.h"
#include "platform/dbc/Connection.h"
#include "util/StringList.h"

#include <QFileInfo>

bool TSqliteDBLogonOption::Validate()
{
    if (Database.isEmpty()) {
        ErrorMessage = QStringLiteral("Please choose Sqlite file.");
        return false;
    }
    if (!QFileInfo::exists(Database)) {
        ErrorMessage = QStringLiteral("File ") + Database + QStringLiteral(" not exists.");
        return false;
    }
    return true;
}

void TSqliteDBLogonOption::LoadFromParams(const StringList &params)
{
    Database = ParamValue(params, QStringLiteral("sqlite_database"), QStringLiteral("database"));
    Password = ParamValue(params, QStringLiteral("sqlite_password"), QStringLiteral("password"));
    UseUnicode = ParamValue(params, QStringLiteral("sqlite_unicode")).toLower();
    if (UseUnicode.isEmpty())
        UseUnicode = QStringLiteral("False");
}

QString TSqliteDBLogonOption::GetCommandLineOptions() const
{
    return CommandLineOption(QStringLiteral("sqlite_database"), Database)
           + CommandLineOption(QStringLiteral("sqlite_password"), Password)
           + CommandLineOption(QStringLiteral("sqlite_unicode"), UseUnicode);
}

void TSqliteDBLogonOption::LoadFromConnection(const dbc::Connection &connection)
{
    Database = connection.database();
    Password = connection.password();
    UseUnicode = connection.specificOptions().value(QStringLiteral("UseUnicode"));
}

void TSqliteDBLogonOption::ApplyToConnection(dbc::Connection &connection) const
{
    connection.setDatabase(Database);
    connection.setPassword(Password);
    connection.specificOptions().setValue(QStringLiteral("UseUnicode"), UseUnicode);
}

QString TSqliteDBLogonOption::GetDBType() const
{
    return QStringLiteral("Sqlite");
}

void TSqliteDBLogonOption::PrepareConnection(dbc::Connection &connection) const
{
    connection.specificOptions().setValue(QStringLiteral("Direct"), QStringLiteral("True"));
    connection.specificOptions().setValue(QStringLiteral("NativeDate"), QStringLiteral("False"));
}

void TSqliteDBLogonOption::ReadRegistryValues(const QString &key)
{
    TDBLogonOption::ReadRegistryValues(key);
    Database = ReadRegString(key, QStringLiteral("Database"));
}

void TSqliteDBLogonOption::WriteRegistryValues(const QString &key) const
{
    TDBLogonOption::WriteRegistryValues(key);
    WriteRegString(key, QStringLiteral("Database"), Database);
}

void TSqliteDBLogonOption::ReadIniValues(const TMyIniFile &ini, const QString &section)
{
    TDBLogonOption::ReadIniValues(ini, section);
    Database = ini.ReadString(section, QStringLiteral("Database"), QString());
}

void TSqliteDBLogonOption::WriteIniValues(TMyIniFile &ini, const QString &section) const
{
    TDBLogonOption::WriteIniValues(ini, section);
    ini.WriteString(section, QStringLiteral("Database"), Database);
}
