/*
 * Wraps a component-layer script. Execute sets the success flag, runs the text on the stored
 * connection and returns the flag. The error handler installed by the constructor clears the flag
 * and makes the script fail at the first bad statement.
 */
#include "db/UUniSqlExecutor.h"

#include "log/ULog.h"
#include "log/ULogger.h"

TUniSqlExecutor::TUniSqlExecutor(dbc::Connection *connection)
{
    SetConnection(connection);
    Script.setOnError([this](const QString &, const QString &, dbc::Script::ErrorAction &action) {
        // Stop at the first failure and let the database's message leave Execute.
        Succeeded = false;
        action = dbc::Script::ErrorAction::Fail;
    });
}

void TUniSqlExecutor::SetConnection(dbc::Connection *connection)
{
    Connection = connection;
    Script.setConnection(connection);
}

bool TUniSqlExecutor::Execute(const QString &sql)
{
    TLog::Global()->Debug(sql);
    Succeeded = true;
    Script.setConnection(Connection);
    Script.setSql(sql);
    Script.execute();
    return Succeeded;
}
