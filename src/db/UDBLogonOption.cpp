/*
 * Extends the common logon option with a Unicode flag held as text and an optional SSH tunnel.
 * Both are stored next to the base values in the registry list and in INI sections, and the SSH
 * settings are copied between the option and a live TSSHConnection. Each override runs the base
 * read or write first. SSH keys are read or written only when UseSSH is set, so reading a logon
 * without a tunnel leaves SSHOption as it was. The database part of a copy is handed to the kind's
 * ApplyToConnection and LoadFromConnection, while Connect, PrepareConnection and AfterConnect are
 * hooks for kinds that need more.
 */
#include "db/UDBLogonOption.h"

#include "app/UMyIniFile.h"
#include "app/URegistryUtil.h"
#include "db/UDBUtil.h"
#include "db/USSHConnection.h"
#include "platform/dbc/Connection.h"
#include "util/BoolText.h"

QString TDBLogonOption::GetRegistryKey() const
{
    QString kind = GetDBType();
    // Two kind names are shortened for the key; e.g. "PostgreSQL" gives a key ending in
    // "PostgresList", while "Sqlite" stays as it is.
    if (kind == QLatin1String("PostgreSQL"))
        kind = QStringLiteral("Postgres");
    else if (kind == QLatin1String("SQL Server"))
        kind = QStringLiteral("SqlServer");
    return QStringLiteral("Software\\Marrowby\\") + kind + QStringLiteral("List");
}

void TDBLogonOption::ReadRegistryValues(const QString &key)
{
    TLogonOption::ReadRegistryValues(key);
    // A missing value is stored as the text "0" rather than read with a default, so UseUnicodeOn
    // reads it as false.
    UseUnicode = RegValueExists(key, QStringLiteral("UseUnicode"))
                     ? BoolToStr(ReadRegBool(key, QStringLiteral("UseUnicode"), false))
                     : QStringLiteral("0");
    UseSSH = ReadRegBool(key, QStringLiteral("UseSSH"), false);
    if (!UseSSH)
        return;
    TSSHConnectionOption &ssh = *SSHOption;
    ssh.Host = ReadRegString(key, QStringLiteral("SSHHost"));
    ssh.Port = ReadRegInteger(key, QStringLiteral("SSHPort"), 22);
    ssh.UserName = ReadRegString(key, QStringLiteral("SSHUserName"));
    ssh.SavePassword = ReadRegBool(key, QStringLiteral("SSHSavePassword"), false);
    ssh.PasswordEncrypted = ReadRegBool(key, QStringLiteral("SSHPasswordEncrypted"), false);
    // The stored text is decoded according to the flag read just before, so entries written
    // without encryption still load.
    ssh.Password = ReadStoredPassword(ReadRegString(key, QStringLiteral("SSHPassword")),
                                      ssh.PasswordEncrypted);
}

void TDBLogonOption::WriteRegistryValues(const QString &key) const
{
    TLogonOption::WriteRegistryValues(key);
    WriteRegBool(key, QStringLiteral("UseUnicode"), UseUnicodeOn());
    WriteRegBool(key, QStringLiteral("UseSSH"), UseSSH);
    if (!UseSSH)
        return;
    const TSSHConnectionOption &ssh = *SSHOption;
    WriteRegString(key, QStringLiteral("SSHHost"), ssh.Host);
    WriteRegInteger(key, QStringLiteral("SSHPort"), ssh.Port);
    WriteRegString(key, QStringLiteral("SSHUserName"), ssh.UserName);
    WriteRegBool(key, QStringLiteral("SSHSavePassword"), ssh.SavePassword);
    // The password is always marked as encrypted, and its text is written only when the user chose
    // to save it; otherwise an empty password is stored.
    WriteRegBool(key, QStringLiteral("SSHPasswordEncrypted"), true);
    WriteRegString(key, QStringLiteral("SSHPassword"),
                   ssh.SavePassword ? StoredPassword(ssh.Password) : QString());
}

void TDBLogonOption::ReadIniValues(const TMyIniFile &ini, const QString &section)
{
    TLogonOption::ReadIniValues(ini, section);
    // The INI form keeps the Boolean as text through BoolToStr's second argument, and an absent
    // key reads as false.
    UseUnicode = BoolToStr(ini.ReadBool(section, QStringLiteral("UseUnicode"), false), true);
    UseSSH = ini.ReadBool(section, QStringLiteral("UseSSH"), false);
    if (!UseSSH)
        return;
    TSSHConnectionOption &ssh = *SSHOption;
    ssh.Host = ini.ReadString(section, QStringLiteral("SSHHost"), QString());
    ssh.Port = ini.ReadInteger(section, QStringLiteral("SSHPort"), 22);
    ssh.UserName = ini.ReadString(section, QStringLiteral("SSHUserName"), QString());
    ssh.SavePassword = ini.ReadBool(section, QStringLiteral("SSHSavePassword"), false);
    ssh.PasswordEncrypted = ini.ReadBool(section, QStringLiteral("SSHPasswordEncrypted"), false);
    ssh.Password = ReadStoredPassword(ini.ReadString(section, QStringLiteral("SSHPassword"), QString()),
                                      ssh.PasswordEncrypted);
}

void TDBLogonOption::WriteIniValues(TMyIniFile &ini, const QString &section) const
{
    TLogonOption::WriteIniValues(ini, section);
    ini.WriteBool(section, QStringLiteral("UseUnicode"), UseUnicodeOn());
    ini.WriteBool(section, QStringLiteral("UseSSH"), UseSSH);
    // Unlike the registry, the INI section also records the kind name.
    ini.WriteString(section, QStringLiteral("DBType"), GetDBType());
    if (!UseSSH)
        return;
    const TSSHConnectionOption &ssh = *SSHOption;
    ini.WriteString(section, QStringLiteral("SSHHost"), ssh.Host);
    ini.WriteInteger(section, QStringLiteral("SSHPort"), ssh.Port);
    ini.WriteString(section, QStringLiteral("SSHUserName"), ssh.UserName);
    ini.WriteBool(section, QStringLiteral("SSHSavePassword"), ssh.SavePassword);
    ini.WriteBool(section, QStringLiteral("SSHPasswordEncrypted"), true);
    // In the INI section the password is written whether or not SavePassword is set.
    ini.WriteString(section, QStringLiteral("SSHPassword"), StoredPassword(ssh.Password));
}

QString TDBLogonOption::GetDBTypeCaption() const
{
    return GetDBType();
}

QString TDBLogonOption::GetDescription() const
{
    // UseUnicode is printed as held, so the same setting may appear in different text forms
    // depending on where it came from.
    return QStringLiteral("DBType: %1, UseSSH: %2, UseUnicode: %3")
        .arg(GetDBType(), BoolToStr(UseSSH), UseUnicode);
}

void TDBLogonOption::LoadFromConnections(const dbc::Connection &connection,
                                         const TSSHConnection &ssh)
{
    // The tunnel's active state sets UseSSH, but the SSH fields are copied even when the tunnel is
    // inactive.
    UseSSH = ssh.IsActive();
    SSHOption->Host = ssh.Host;
    SSHOption->Port = ssh.Port;
    SSHOption->UserName = ssh.UserName;
    SSHOption->Password = ssh.Password;
    LoadFromConnection(connection);
}

void TDBLogonOption::ApplyToConnections(dbc::Connection &connection, TSSHConnection &ssh) const
{
    // UseSSH is not applied to the tunnel here; TDBLogonForm::DoConnect reads it from the option
    // to decide whether to open the tunnel.
    ssh.Host = SSHOption->Host;
    ssh.Port = SSHOption->Port;
    ssh.UserName = SSHOption->UserName;
    ssh.Password = SSHOption->Password;
    ApplyToConnection(connection);
}

void TDBLogonOption::PrepareConnection(dbc::Connection &) const
{
}

void TDBLogonOption::Connect(dbc::Connection &connection)
{
    connection.connect();
}

void TDBLogonOption::AfterConnect(dbc::Connection &)
{
}

QString TDBLogonOption::GetConnectionName(const dbc::Connection &connection) const
{
    // The global helper composes the name from the connection's user, server, port and database.
    return ::GetConnectionName(connection);
}

bool TDBLogonOption::UseUnicodeOn() const
{
    // Unreadable text, such as an empty string, gives false.
    return StrToBoolDef(UseUnicode, false);
}
