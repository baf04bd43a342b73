// Running SQL text on a component-layer connection.
#pragma once

#include "db/USqlExecutor.h"

#include "platform/dbc/Script.h"

namespace dbc {
class Connection;
}

// Runs SQL text through the component layer's script, which splits it into statements. Opens no
// transaction of its own: each statement is committed as the connection commits it.
class TUniSqlExecutor : public TSqlExecutor
{
public:
    explicit TUniSqlExecutor(dbc::Connection *connection = nullptr);

    // The connection the statements run on (not owned).
    void SetConnection(dbc::Connection *connection);
    dbc::Connection *GetConnection() const { return Connection; }
    // Logs sql, then runs it; an empty text runs nothing and succeeds.
    bool Execute(const QString &sql) override;
    // Whether the last Execute ran every statement.
    bool GetSucceeded() const { return Succeeded; }

private:
    dbc::Script Script;
    dbc::Connection *Connection = nullptr;
    bool Succeeded = false;
};
