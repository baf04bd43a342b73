// Connection parameters of a database side, common to every database kind.
#pragma once

#include "db/ULogonOption.h"
#include "db/USSHConnectionOption.h"

#include <memory>

namespace dbc {
class Connection;
}
class TSSHConnection;

// Adds the Unicode switch and the SSH tunnel to the logon, keeps it in the kind's recent-logon
// list ("Software\Marrowby\" + kind + "List") and moves it into and out of a connection. Each
// kind derives "T" + kind + "DBLogonOption" with its file, user and validation rules.
class TDBLogonOption : public TLogonOption
{
public:
    // A Boolean as text, as it came: "True"/"False" from a check box or an INI file, "true"/
    // "false" from the command line, "0" when the recent-logon list holds no value.
    QString UseUnicode;
    bool UseSSH = false;
    std::unique_ptr<TSSHConnectionOption> SSHOption = std::make_unique<TSSHConnectionOption>();

    QString GetRegistryKey() const override;
    // Returns GetDBType().
    QString GetDBTypeCaption() const override;
    // "DBType: <kind>, UseSSH: <-1|0>, UseUnicode: <text as held>".
    QString GetDescription() const override;

    // The logon from / into the connection's database, credentials and specific options.
    virtual void LoadFromConnection(const dbc::Connection &connection) = 0;
    virtual void ApplyToConnection(dbc::Connection &connection) const = 0;
    // The kind name: "Sqlite" or "Access".
    virtual QString GetDBType() const = 0;

    // As above, with the SSH tunnel's parameters; the tunnel's state decides UseSSH.
    virtual void LoadFromConnections(const dbc::Connection &connection, const TSSHConnection &ssh);
    virtual void ApplyToConnections(dbc::Connection &connection, TSSHConnection &ssh) const;
    // Settings of the kind that never change, applied once to a new connection.
    virtual void PrepareConnection(dbc::Connection &connection) const;
    // Opens the connection the unattended logons (parameters, INI sections) made ready; a kind
    // whose files need more than a plain connect (the SQLite cipher trial) does it here.
    virtual void Connect(dbc::Connection &connection);
    // Called after each successful connect; nothing to do for this program's kinds.
    virtual void AfterConnect(dbc::Connection &connection);
    // The name under which a successful logon on connection is remembered.
    virtual QString GetConnectionName(const dbc::Connection &connection) const;

    // UseUnicode read as a Boolean text ("True", "true", "-1", "1"...); false when unreadable.
    bool UseUnicodeOn() const;

protected:
    void ReadRegistryValues(const QString &key) override;
    void WriteRegistryValues(const QString &key) const override;
    void ReadIniValues(const TMyIniFile &ini, const QString &section) override;
    void WriteIniValues(TMyIniFile &ini, const QString &section) const override;
};
