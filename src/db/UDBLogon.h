// Logging one database side on and off.
#pragma once

#include "util/UObject.h"

#include <QString>

#include <functional>
#include <memory>

namespace dbc {
class Connection;
}
class StringList;
class TDBLogonOption;
class TSSHConnection;

// Owns a side's connection, its logon option and its SSH tunnel object, and connects the side
// from a session file's section, from command-line parameters or again before a run.
class TDBLogon : public TObject
{
public:
    // Shows a message to the user; EnsureConnected reports a failed connect through it.
    using TShowMessage = std::function<void(const QString &message)>;

    // Builds the side of kind ("Sqlite", "Access"): its connection, SSH object and logon option,
    // and prepares the connection with the kind's fixed settings.
    explicit TDBLogon(const QString &kind);
    ~TDBLogon() override;

    QString GetDBTypeName() const { return DBTypeName; }
    TDBLogonOption *GetLogonOption() const { return LogonOption.get(); }
    dbc::Connection *GetConnection() const { return Connection.get(); }
    TSSHConnection *GetSSHConnection() const { return SSHConnection.get(); }

    // Logs on with the logon stored in section of the INI file fileName; true when connected.
    // Raises "Can not via ini login database <file>. <message>" (with "At SSH connect: " before
    // a tunnel's message).
    bool LogonFromIni(const QString &fileName, const QString &section);
    // Logs on with command-line parameters; true when connected. Raises "Can not via cmd login
    // database <file>. <message>".
    bool LogonFromParams(const StringList &params);
    // Connects when the side is not connected; a failure is shown, never raised. True when
    // connected.
    bool EnsureConnected();
    // Closes the connection and the SSH tunnel.
    void Disconnect();
    bool IsConnected() const;
    // The name under which the current logon is remembered.
    QString GetConnectionName() const;

    // Where EnsureConnected shows its message; by default it goes to the Global log at level
    // error (the window mode sets a message box).
    void SetShowMessage(TShowMessage showMessage);

    // Opens ssh towards the connection's port and points the connection at the tunnel's local
    // end. Raises the tunnel's failure.
    static void OpenSSHTunnel(dbc::Connection &connection, TSSHConnection &ssh);

private:
    // Connects, wrapping a failure as prefix + the database's message.
    void ConnectOrRaise(const QString &prefix);

    QString DBTypeName;
    std::unique_ptr<dbc::Connection> Connection;
    std::unique_ptr<TSSHConnection> SSHConnection;
    std::unique_ptr<TDBLogonOption> LogonOption;
    TShowMessage ShowMessage;
};
