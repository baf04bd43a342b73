/*
 * Implements the storage that all logon kinds share. Remembered logons sit under a settings-store
 * key per kind, one subkey per encoded connection name. Session and batch files hold one INI
 * section per logon. Load and Save only pick the key or file and hand it to the virtual Read and
 * Write value methods, which subclasses extend with their own fields. Every write passes the
 * password through StoredPassword and every read through ReadStoredPassword.
 */
#include "db/ULogonOption.h"

#include "app/UMyIniFile.h"
#include "app/URegistryUtil.h"
#include "db/UCryptUtil.h"
#include "util/StringList.h"

#include <QFileInfo>
#include <QRegularExpression>

QString TLogonOption::GetRegistryKey() const
{
    return QString();
}

void TLogonOption::LoadFromRegistry(const QString &name)
{
    ReadRegistryValues(LogonKey(name));
}

void TLogonOption::SaveToRegistry(const QString &name)
{
    WriteRegistryValues(LogonKey(name));
}

QString TLogonOption::LogonKey(const QString &name) const
{
    // For the name "sa@HOST\SQL:db" the subkey is "sa@HOST//SQL:db" under this kind's key, since a
    // raw backslash in the name would act as a key separator.
    return GetRegistryKey() + QLatin1Char('\\') + EncodeKeyName(name);
}

void TLogonOption::ReadRegistryValues(const QString &key)
{
    SavePassword = ReadRegBool(key, QStringLiteral("Save Password"), false);
    // Read before the password, because whether the stored text is deciphered depends on this
    // flag.
    PasswordEncrypted = ReadRegBool(key, QStringLiteral("PasswordEncrypted"), false);
    Password = ReadStoredPassword(ReadRegString(key, QStringLiteral("Password")), PasswordEncrypted);
}

void TLogonOption::WriteRegistryValues(const QString &key) const
{
    WriteRegBool(key, QStringLiteral("Save Password"), SavePassword);
    // Always true: every write stores the password through StoredPassword, so a later read
    // deciphers it.
    WriteRegBool(key, QStringLiteral("PasswordEncrypted"), true);
    // With SavePassword off an empty value is written, which also clears a password remembered
    // earlier under the same name.
    WriteRegString(key, QStringLiteral("Password"),
                   SavePassword ? StoredPassword(Password) : QString());
}

QStringList TLogonOption::ListRecentLogons() const
{
    QStringList names;
    for (const QString &keyName : GetRegSubKeyNames(GetRegistryKey())) {
        if (keyName.compare(QLatin1String("LastTime"), Qt::CaseInsensitive) != 0)
            names.append(DecodeKeyName(keyName));
    }
    return names;
}

QString TLogonOption::ReadLastServer(const QString &side) const
{
    // Side "Source" gives the value name "LastSourceServer", and an empty side gives "LastServer".
    return ReadRegString(GetRegistryKey(), QStringLiteral("Last") + side + QStringLiteral("Server"));
}

void TLogonOption::WriteLastServer(const QString &name, const QString &side) const
{
    WriteRegString(GetRegistryKey(), QStringLiteral("Last") + side + QStringLiteral("Server"), name);
}

void TLogonOption::LoadFromIni(const QString &fileName, const QString &section)
{
    const TMyIniFile ini(QFileInfo(fileName).absoluteFilePath());
    ReadIniValues(ini, section);
}

void TLogonOption::SaveToIni(const QString &fileName, const QString &section)
{
    TMyIniFile ini(fileName);
    WriteIniValues(ini, section);
}

void TLogonOption::ReadIniValues(const TMyIniFile &ini, const QString &section)
{
    SavePassword = ini.ReadBool(section, QStringLiteral("SavePassword"), false);
    PasswordEncrypted = ini.ReadBool(section, QStringLiteral("PasswordEncrypted"), false);
    // Same order as in the settings store: the flag first, then the password it decides on.
    Password = ReadStoredPassword(ini.ReadString(section, QStringLiteral("Password"), QString()),
                                  PasswordEncrypted);
}

void TLogonOption::WriteIniValues(TMyIniFile &ini, const QString &section) const
{
    // A session or batch file must be able to log on unattended, so its password is kept even
    // when the user did not ask to remember it in the recent-logon list.
    ini.WriteBool(section, QStringLiteral("SavePassword"), SavePassword);
    ini.WriteBool(section, QStringLiteral("PasswordEncrypted"), true);
    ini.WriteString(section, QStringLiteral("Password"), StoredPassword(Password));
}

QString TLogonOption::GetDBTypeCaption() const
{
    return QString();
}

void TLogonOption::LoadFromParams(const StringList &)
{
}

QString TLogonOption::GetCommandLineOptions() const
{
    return QString();
}

QString TLogonOption::GetDescription() const
{
    return QString();
}

QString TLogonOption::EncodeKeyName(const QString &connectionName)
{
    QString keyName = connectionName;
    return keyName.replace(QLatin1Char('\\'), QLatin1String("//"));
}

QString TLogonOption::DecodeKeyName(const QString &keyName)
{
    QString name = keyName;
    name.replace(QLatin1String("//"), QLatin1String("\\"));
    // The current form is decoded first, then the older one; both give a backslash.
    return name.replace(QLatin1String("_$slash$_"), QLatin1String("\\"));
}

QString TLogonOption::MaskPassword(const QString &commandLineText)
{
    static const QString marker = QStringLiteral("password=\"");
    const qsizetype start = commandLineText.indexOf(marker);
    if (start < 0)
        return commandLineText;
    const qsizetype valueStart = start + marker.size();
    // A password may itself hold double quotes: its value ends at the quote that is followed by
    // the next option or by the end of the text, so no part of it shows.
    static const QRegularExpression valueEnd(QStringLiteral("\"(?=\\s+[A-Za-z_]+=\"|\\s*$)"));
    const qsizetype close = commandLineText.indexOf(valueEnd, valueStart);
    const QString rest = close < 0 ? QString() : commandLineText.mid(close + 1);
    // For x password="a"b" db="d" the lookahead skips the quote inside a"b and stops at the one
    // before db=, giving x password="******" db="d". Without such a closing quote, nothing after
    // the marker is kept.
    return commandLineText.left(valueStart) + QStringLiteral("******\"") + rest;
}

QString TLogonOption::ReadStoredPassword(const QString &stored, bool encrypted)
{
    // An empty text is returned as it is even when flagged, so no decipher call is made on it.
    if (encrypted && !stored.isEmpty())
        return TCryptUtil::Decrypt(stored);
    return stored;
}

QString TLogonOption::StoredPassword(const QString &clear)
{
    return clear.isEmpty() ? QString() : TCryptUtil::Encrypt(clear);
}

QString TLogonOption::CommandLineOption(const QString &name, const QString &value)
{
    // With name "Server" and value "db1" this gives a leading space followed by Server="db1", the
    // space separating it from the option before.
    return QLatin1Char(' ') + name + QStringLiteral("=\"") + value + QLatin1Char('"');
}

QString TLogonOption::ParamValue(const StringList &params, const QString &name,
                                 const QString &fallback)
{
    const QString value = params.value(name).trimmed();
    // The value of name wins whenever it is not empty, and with no fallback an empty value is
    // returned as it is. For example, an empty "Host" with fallback "Server" gives the trimmed
    // Server value.
    if (!value.isEmpty() || fallback.isEmpty())
        return value;
    return params.value(fallback).trimmed();
}
