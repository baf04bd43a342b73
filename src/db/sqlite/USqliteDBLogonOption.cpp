/*
 * Holds the SQLite file name, password, unicode setting and cipher name, and moves them between
 * command-line parameters, the connection, the registry and an ini file. Connect opens the file
 * through TSqliteEncryptionTrial and keeps the cipher that worked, while ApplyToConnection passes
 * only file, password and UseUnicode. "leDefault" is stored as an empty name, so it never reaches
 * the command line or the ini file.
 */
#include "db/sqlite/USqliteDBLogonOption.h"

#include "app/UMyIniFile.h"
#include "app/URegistryUtil.h"
#include "db/sqlite/USqliteEncryptionTrial.h"
#include "platform/dbc/Connection.h"
#include "util/StringList.h"

#include <QFileInfo>

bool TSqliteDBLogonOption::Validate()
{
    if (Database.isEmpty()) {
        ErrorMessage = QStringLiteral("Please choose Sqlite file.");
        return false;
    }
    // The file must already exist; this option never creates one.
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
    EncryptionAlgorithm = ParamValue(params, QStringLiteral("sqlite_encryption"));
    // The value is lowercased, so "True" on the command line is kept as "true", and a missing
    // value becomes "False".
    UseUnicode = ParamValue(params, QStringLiteral("sqlite_unicode")).toLower();
    if (UseUnicode.isEmpty())
        UseUnicode = QStringLiteral("False");
}

QString TSqliteDBLogonOption::GetCommandLineOptions() const
{
    // The cipher option is left out when no cipher is known, so a file opened without one gives no
    // sqlite_encryption parameter.
    return CommandLineOption(QStringLiteral("sqlite_database"), Database)
           + CommandLineOption(QStringLiteral("sqlite_password"), Password)
           + CommandLineOption(QStringLiteral("sqlite_unicode"), UseUnicode)
           + (EncryptionAlgorithm.isEmpty() ? QString()
                                            : CommandLineOption(QStringLiteral("sqlite_encryption"), EncryptionAlgorithm));
}

void TSqliteDBLogonOption::LoadFromConnection(const dbc::Connection &connection)
{
    Database = connection.database();
    Password = connection.password();
    UseUnicode = connection.specificOptions().value(QStringLiteral("UseUnicode"));
    // The cipher that opened the file is kept, so that an unattended run opens it the same way.
    const QString algorithm = connection.specificOptions().value(QStringLiteral("EncryptionAlgorithm"));
    const bool keyed = !connection.specificOptions().value(QStringLiteral("EncryptionKey")).isEmpty();
    // A cipher is recorded only when the connection carries a key and the cipher is not
    // "leDefault"; otherwise the name stays empty.
    EncryptionAlgorithm = keyed && algorithm != QLatin1String("leDefault") ? algorithm : QString();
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

void TSqliteDBLogonOption::Connect(dbc::Connection &connection)
{
    // TSqliteEncryptionTrial gets the password, the remembered cipher and a callback that opens
    // the connection. It returns the name of the cipher the file was opened with.
    const QString opened = TSqliteEncryptionTrial::Connect(connection, Password, EncryptionAlgorithm,
                                                           [&connection] { connection.connect(); });
    EncryptionAlgorithm = opened == QLatin1String("leDefault") ? QString() : opened;
}

void TSqliteDBLogonOption::ReadRegistryValues(const QString &key)
{
    TDBLogonOption::ReadRegistryValues(key);
    // Beyond the base values, only the file name goes to the registry; the cipher name is kept
    // only in the ini file.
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
    EncryptionAlgorithm = ini.ReadString(section, QStringLiteral("EncryptionAlgorithm"), QString()).trimmed();
}

void TSqliteDBLogonOption::WriteIniValues(TMyIniFile &ini, const QString &section) const
{
    TDBLogonOption::WriteIniValues(ini, section);
    ini.WriteString(section, QStringLiteral("Database"), Database);
    if (!EncryptionAlgorithm.isEmpty())
        ini.WriteString(section, QStringLiteral("EncryptionAlgorithm"), EncryptionAlgorithm);
}
