// Root of the connection parameters of one database side.
#pragma once

#include "util/UObject.h"

#include <QString>
#include <QStringList>

class StringList;
class TMyIniFile;

// The password part of a logon and the storage media every logon shares: the recent-logon list
// in the settings store, a section of an INI file (session and batch files) and the command line.
// Passwords are held in clear while in memory and enciphered (TCryptUtil) whenever stored.
class TLogonOption : public TObject
{
public:
    QString Password;
    // The user asked to keep the password in the recent-logon list.
    bool SavePassword = false;
    // The password just read from storage was in cipher form.
    bool PasswordEncrypted = false;
    // Why the last Validate failed.
    QString ErrorMessage;

    // Settings-store path of this kind's recent-logon list; empty in the root.
    virtual QString GetRegistryKey() const;
    // Whether the fields describe a usable logon; on failure ErrorMessage says why. Never raises.
    virtual bool Validate() = 0;

    // The remembered logon named name (a connection name) from the recent-logon list. A logon
    // that cannot be opened leaves the fields as they are.
    virtual void LoadFromRegistry(const QString &name);
    // Remembers the logon under name in the recent-logon list.
    virtual void SaveToRegistry(const QString &name);

    // The logon from / into one section of an INI file. Reading expands fileName to a full path.
    virtual void LoadFromIni(const QString &fileName, const QString &section);
    virtual void SaveToIni(const QString &fileName, const QString &section);

    // Caption of the kind, shown in labels before " (Source DB)" or " (Target DB)".
    virtual QString GetDBTypeCaption() const;
    // The logon from command-line parameters (name=value list).
    virtual void LoadFromParams(const StringList &params);
    // The logon part of a command line: " name=\"value\"" pairs.
    virtual QString GetCommandLineOptions() const;
    // One line describing the logon for the log; the root has nothing to say.
    virtual QString GetDescription() const;

    // Decoded names of all remembered logons of this kind ("LastTime" is no logon).
    QStringList ListRecentLogons() const;
    // The connection name last logged on for side ("Source", "Dest" or empty).
    QString ReadLastServer(const QString &side) const;
    void WriteLastServer(const QString &name, const QString &side) const;

    // Settings-store key names cannot hold "\": it is written as "//". The older form
    // "_$slash$_" is still understood when reading.
    static QString EncodeKeyName(const QString &connectionName);
    static QString DecodeKeyName(const QString &keyName);

    // A command-line text with the value of its first password="..." option shown as six
    // asterisks, for display; texts without such an option are returned unchanged.
    static QString MaskPassword(const QString &commandLineText);

protected:
    // The settings-store key of the remembered logon name.
    QString LogonKey(const QString &name) const;
    // The values of one remembered logon, in the order they are written.
    virtual void ReadRegistryValues(const QString &key);
    virtual void WriteRegistryValues(const QString &key) const;
    // The values of one INI section, in the order the section lists them.
    virtual void ReadIniValues(const TMyIniFile &ini, const QString &section);
    virtual void WriteIniValues(TMyIniFile &ini, const QString &section) const;

    // A stored password in clear: deciphered when encrypted is set and the text is not empty,
    // taken as it is otherwise (files written before passwords were enciphered).
    static QString ReadStoredPassword(const QString &stored, bool encrypted);
    // The stored form of a clear password; an empty password stays empty.
    static QString StoredPassword(const QString &clear);
    // " name=\"value\"" for one command-line option.
    static QString CommandLineOption(const QString &name, const QString &value);
    // The trimmed value of name in params, or of fallback when name is absent or empty.
    static QString ParamValue(const StringList &params, const QString &name,
                              const QString &fallback = QString());
};
