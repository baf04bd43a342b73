/*
 * Runs each statement of the macro-expanded, split text through a scratch Query, and hands
 * statements that return rows to the data set query instead. `execute` reports each outcome to the
 * handlers, and the error handler's ErrorAction decides whether a failure raises, stops the run or
 * is skipped.
 */
#include "Script.h"

#include "Connection.h"
#include "Query.h"
#include "SqlLexer.h"
#include "util/Exception.h"

namespace dbc {

Script::Script(Connection *connection) : m_connection(connection) {}

Script::~Script() = default;

QStringList Script::macroNames() const
{
    return SqlLexer::macroNames(m_sql);
}

void Script::setMacro(const QString &name, const QString &value)
{
    m_macros.insert(name.toLower(), value);
}

QStringList Script::statements() const
{
    return SqlLexer::splitStatements(SqlLexer::replaceMacros(m_sql, m_macros));
}

bool Script::execute()
{
    if (!m_connection)
        throw Exception(QStringLiteral("Script has no connection"));
    // One scratch query serves every statement; each setSql closes and unprepares the one before.
    Query scratch(m_connection);
    bool allSucceeded = true;
    for (const QString &statement : statements()) {
        QString message;
        bool succeeded = true;
        qint64 affected = 0;
        try {
            affected = runStatement(scratch, statement);
        } catch (const Exception &e) {
            succeeded = false;
            message = e.message();
        }
        if (succeeded) {
            if (m_onAfterStatement)
                m_onAfterStatement(statement, affected);
            continue;
        }
        allSucceeded = false;
        ErrorAction action = ErrorAction::Fail;
        if (m_onError)
            m_onError(statement, message, action);
        if (action == ErrorAction::Fail)
            throw Exception(message);
        if (action == ErrorAction::Abort)
            return false;
    }
    return allSucceeded;
}

qint64 Script::runStatement(Query &scratch, const QString &statement)
{
    scratch.setSql(statement);
    Query *runner = &scratch;
    // returnsResultSet prepares the statement on scratch to learn its kind; the data set then
    // prepares it again on its own.
    if (m_dataSet && scratch.returnsResultSet()) {
        if (m_dataSet->connection() != m_connection)
            m_dataSet->setConnection(m_connection);
        m_dataSet->setSql(statement);
        runner = m_dataSet;
    }
    runner->execute();
    const qint64 affected = runner->rowsAffected();
    // The data set's result stays open for the caller.
    if (runner == &scratch)
        scratch.close();
    return affected;
}

} // namespace dbc
