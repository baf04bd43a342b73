/*
 * Connects one database side. The constructor builds the kind's connection and logon option and
 * lets the option apply fixed settings. LogonFromIni and LogonFromParams load the option and copy
 * it onto the connection and the SSH object. They then connect through the option and run its
 * after-connect step; only the INI path may open a tunnel first. EnsureConnected checks an open
 * connection with the dialect's test statement and reconnects when needed, and Disconnect and the
 * destructor close the tunnel.
 */
#include "db/UDBLogon.h"

#include "db/UDBHelper.h"
#include "db/UDBLogonOption.h"
#include "db/UDBObjectFactory.h"
#include "db/USSHConnection.h"
#include "log/ULog.h"
#include "platform/dbc/Connection.h"
#include "platform/dbc/Query.h"
#include "util/Exception.h"

TDBLogon::TDBLogon(const QString &kind)
    : DBTypeName(kind),
      Connection(TDBObjectFactory::CreateConnection(kind)),
      SSHConnection(std::make_unique<TSSHConnection>()),
      LogonOption(TDBObjectFactory::CreateLogonOption(kind))
{
    // Needs Connection and LogonOption already built, which the members' declaration order
    // ensures.
    LogonOption->PrepareConnection(*Connection);
}

TDBLogon::~TDBLogon()
{
    SSHConnection->Close();
}

bool TDBLogon::LogonFromIni(const QString &fileName, const QString &section)
{
    LogonOption->LoadFromIni(fileName, section);
    LogonOption->ApplyToConnections(*Connection, *SSHConnection);
    // Built after ApplyToConnections, so the message names the database just loaded from the
    // section.
    const QString prefix =
        QStringLiteral("Can not via ini login database ") + Connection->database() + QStringLiteral(". ");
    if (LogonOption->UseSSH) {
        try {
            // The tunnel opens before connecting because it changes the connection's server and
            // port.
            OpenSSHTunnel(*Connection, *SSHConnection);
        } catch (const Exception &e) {
            throw Exception(prefix + QStringLiteral("At SSH connect: ") + e.message());
        }
    }
    ConnectOrRaise(prefix);
    LogonOption->AfterConnect(*Connection);
    return Connection->connected();
}

bool TDBLogon::LogonFromParams(const StringList &params)
{
    LogonOption->LoadFromParams(params);
    LogonOption->ApplyToConnections(*Connection, *SSHConnection);
    // This path opens no SSH tunnel, unlike LogonFromIni.
    ConnectOrRaise(QStringLiteral("Can not via cmd login database ") + Connection->database()
                   + QStringLiteral(". "));
    LogonOption->AfterConnect(*Connection);
    return Connection->connected();
}

void TDBLogon::OpenSSHTunnel(dbc::Connection &connection, TSSHConnection &ssh)
{
    ssh.DestPort = connection.port();
    ssh.Open();
    connection.setServer(QStringLiteral("127.0.0.1"));
    connection.setPort(ssh.LocalPort);
}

void TDBLogon::ConnectOrRaise(const QString &prefix)
{
    try {
        LogonOption->Connect(*Connection);
    } catch (const Exception &e) {
        throw Exception(prefix + e.message());
    }
}

bool TDBLogon::EnsureConnected()
{
    // A helper is created from the provider name on each call, only to get the test statement.
    const std::unique_ptr<TDBHelper> helper =
        TDBObjectFactory::CreateDBHelper(Connection->providerName());
    const QString testSql = helper->GetTestSql();
    bool connected = Connection->connected();
    // With no test statement, the connected flag is trusted as it stands.
    if (!testSql.isEmpty() && connected) {
        try {
            dbc::Query probe(Connection.get());
            probe.setSql(testSql);
            probe.execute();
        } catch (const Exception &) {
            // A connection that no longer answers is opened again below.
            Connection->disconnect();
            connected = false;
        }
    }
    if (connected)
        return true;
    try {
        Connection->connect();
    } catch (const Exception &e) {
        // The failure is reported, not raised; the result below still tells the caller whether the
        // connect worked.
        if (ShowMessage)
            ShowMessage(e.message());
        else
            TLog::Global()->Error(e.message());
    }
    return Connection->connected();
}

void TDBLogon::Disconnect()
{
    Connection->disconnect();
    SSHConnection->Close();
}

bool TDBLogon::IsConnected() const
{
    return Connection->connected();
}

QString TDBLogon::GetConnectionName() const
{
    return LogonOption->GetConnectionName(*Connection);
}

void TDBLogon::SetShowMessage(TShowMessage showMessage)
{
    ShowMessage = std::move(showMessage);
}
