/*
 * Chooses the provider session for a connection by its provider name, "SQLite" or "Access" in any
 * case, so "sqlite" opens through SqliteSession; any other name raises.
 */
#include "ProviderRegistry.h"

#include "Connection.h"
#include "ProviderSession.h"
#include "access/AccessSession.h"
#include "sqlite/SqliteSession.h"
#include "util/Exception.h"

namespace dbc {

namespace {

const QString SqliteName = QStringLiteral("SQLite");
const QString AccessName = QStringLiteral("Access");

} // namespace

std::unique_ptr<ProviderSession> ProviderRegistry::open(const Connection &connection)
{
    const QString &name = connection.providerName();
    if (name.compare(SqliteName, Qt::CaseInsensitive) == 0)
        return SqliteSession::open(connection);
    if (name.compare(AccessName, Qt::CaseInsensitive) == 0)
        return AccessSession::open(connection);
    throw Exception(QStringLiteral("Unknown provider: ") + name);
}

} // namespace dbc
