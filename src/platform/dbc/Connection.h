// A connection to one database through a named provider.
#pragma once

#include "util/StringList.h"

#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace dbc {

class ConnectionClient;
class ProviderSession;

/// The connection of one database side: a provider name ("SQLite", "Access"), the database
/// (a file path), credentials, and the provider's specific options as a name=value list with
/// case-insensitive names.
///
/// Options of the SQLite provider:
/// * "ForceCreateDatabase" = "True": a missing database file is created (otherwise it is an
///   error);
/// * "UseUnicode" = "True": text fields are reported with the wide codes (ftWideString,
///   ftWideMemo…). Text values are Unicode either way: nothing is narrowed to a code page;
/// * "NativeDate" = "True": columns declared as dates and times are reported with the date codes
///   and their values read as dates; otherwise they are text fields with the stored text;
/// * "Direct": accepted; the provider always uses the SQLite library directly;
/// * "EncryptionAlgorithm", "EncryptionKey": a key, or an algorithm other than "leDefault",
///   opens the database encrypted with SQLCipher, loaded at run time (see `SqliteCipher` for the
///   ciphers; Windows builds refuse). A wrong key or algorithm fails on connecting. The password
///   is not used: an unencrypted database opens without one.
///
/// Options of the Access provider: "UseUnicode" as above; "DriverVersion" ("dvAccdb",
/// "dvAuto"), kept for the stored logons that carry it.
class Connection
{
public:
    Connection();
    explicit Connection(const QString &providerName);
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection();

    const QString &providerName() const { return m_providerName; }
    void setProviderName(const QString &name) { m_providerName = name; }
    const QString &database() const { return m_database; }
    void setDatabase(const QString &database) { m_database = database; }
    const QString &userName() const { return m_userName; }
    void setUserName(const QString &userName) { m_userName = userName; }
    const QString &password() const { return m_password; }
    void setPassword(const QString &password) { m_password = password; }
    const QString &server() const { return m_server; }
    void setServer(const QString &server) { m_server = server; }
    int port() const { return m_port; }
    void setPort(int port) { m_port = port; }

    StringList &specificOptions() { return m_options; }
    const StringList &specificOptions() const { return m_options; }
    /// The specific option `name` read as a Boolean text ("True" in any case, or a non-zero
    /// number); false when absent or unreadable.
    bool specificOptionIsTrue(const QString &name) const;

    /// Opens the database; raises an `Exception` with the provider's message on failure. Does
    /// nothing when already connected.
    void connect();
    /// Closes the database, first releasing every query's statements; an open transaction is
    /// rolled back by the database. Does nothing when not connected.
    void disconnect();
    bool connected() const { return m_session != nullptr; }

    /// Stops the statement another thread is running on this connection now (a worker's run
    /// that the user cancels): the call under way (execute, open, a fetch) fails soon with the
    /// provider's "interrupted" error and changes nothing, and the connection serves the next
    /// statement as before. Calls that start after this returns run normally, and open queries
    /// that are not fetching keep their rows, so a caller that may come just before the worker
    /// starts its statement repeats it until the worker has answered. The only member safe to
    /// call from any thread; does nothing when not connected.
    void interrupt();

    /// The version text of the database engine; raises "Connection is not connected" when not
    /// connected.
    QString serverVersion() const;

    void startTransaction();
    void commit();
    /// Commits and keeps a transaction open, for work committed in batches. The commit may still
    /// be on its way to the disk when this returns; the next commit reports if it failed.
    void commitRetaining();
    void rollback();
    /// True while a transaction is open.
    bool inTransaction() const;

    /// The open session; raises "Connection is not connected" when not connected.
    ProviderSession &session() const;

    /// Queries and other clients register themselves to be told when the session closes.
    void attach(ConnectionClient *client);
    void detach(ConnectionClient *client);

private:
    QString m_providerName;
    QString m_database;
    QString m_userName;
    QString m_password;
    QString m_server;
    int m_port = 0;
    StringList m_options;
    std::unique_ptr<ProviderSession> m_session;
    // Held while the session is replaced and while interrupt() reaches it from another thread.
    std::mutex m_sessionLock;
    std::vector<ConnectionClient *> m_clients;
};

} // namespace dbc
