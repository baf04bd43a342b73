/*
 * Holds the connection settings and owns the provider session that ProviderRegistry opens from
 * them. Transaction calls and the server version go through session(), which raises when not
 * connected. Registered clients are told before the session is dropped and when the connection is
 * destroyed.
 */
#include "Connection.h"

#include "ConnectionClient.h"
#include "ProviderRegistry.h"
#include "ProviderSession.h"
#include "util/BoolText.h"
#include "util/Exception.h"

#include <algorithm>

namespace dbc {

Connection::Connection() = default;

Connection::Connection(const QString &providerName) : m_providerName(providerName) {}

Connection::~Connection()
{
    // Disconnecting first lets clients release statements while the session still exists; only
    // after that are they told to forget the connection.
    disconnect();
    // Loops over a copy, so the client list may change during the callbacks without breaking the
    // loop.
    for (ConnectionClient *client : std::vector<ConnectionClient *>(m_clients))
        client->connectionDestroyed();
}

bool Connection::specificOptionIsTrue(const QString &name) const
{
    return StrToBoolDef(m_options.value(name), false);
}

void Connection::connect()
{
    if (m_session)
        return;
    // The open runs before the lock is taken, so a slow open does not block interrupt(); the lock
    // covers only the assignment.
    std::unique_ptr<ProviderSession> session = ProviderRegistry::open(*this);
    const std::lock_guard lock(m_sessionLock);
    m_session = std::move(session);
}

void Connection::disconnect()
{
    if (!m_session)
        return;
    for (ConnectionClient *client : std::vector<ConnectionClient *>(m_clients))
        client->releaseSession();
    const std::lock_guard lock(m_sessionLock);
    m_session.reset();
}

void Connection::interrupt()
{
    const std::lock_guard lock(m_sessionLock);
    if (m_session)
        m_session->interrupt();
}

QString Connection::serverVersion() const
{
    return session().serverVersion();
}

void Connection::startTransaction()
{
    session().startTransaction();
}

void Connection::commit()
{
    session().commit();
}

void Connection::commitRetaining()
{
    session().commitRetaining();
}

void Connection::rollback()
{
    session().rollback();
}

bool Connection::inTransaction() const
{
    // With no session this reads as no transaction, instead of raising as session() does.
    return m_session && m_session->inTransaction();
}

ProviderSession &Connection::session() const
{
    if (!m_session)
        throw Exception(QStringLiteral("Connection is not connected"));
    return *m_session;
}

void Connection::attach(ConnectionClient *client)
{
    // A client attached twice stays listed once, so it is told only once.
    if (std::find(m_clients.begin(), m_clients.end(), client) == m_clients.end())
        m_clients.push_back(client);
}

void Connection::detach(ConnectionClient *client)
{
    m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), client), m_clients.end());
}

} // namespace dbc
