// Running a text of several SQL statements.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace dbc {

class Connection;
class Query;

/// Runs the statements of an SQL text one after another on a connection. The text is split at
/// ";" outside literals, quoted names and comments (see `SqlLexer::splitStatements`). Macros
/// "&&name" that have been given a value are replaced before the text is split. Each statement
/// is committed by the connection on its own unless the caller has started a transaction.
///
/// A statement that returns rows runs in the data set query when one is set, so its result stays
/// open there after the script; each such statement replaces the result of the one before.
class Script
{
public:
    /// What happens after a statement fails.
    enum class ErrorAction {
        Fail,     ///< stop and raise the database's message (the default)
        Abort,    ///< stop quietly; `execute()` returns false
        Continue, ///< go on with the next statement; `execute()` returns false at the end
    };
    /// Told about each failing statement; may change `action`, or raise an exception of its own,
    /// which leaves `execute()`.
    using ErrorHandler = std::function<void(const QString &statement, const QString &message, ErrorAction &action)>;
    /// Told after each statement that ran, with the rows it changed.
    using StatementHandler = std::function<void(const QString &statement, qint64 rowsAffected)>;

    explicit Script(Connection *connection = nullptr);
    ~Script();

    Connection *connection() const { return m_connection; }
    void setConnection(Connection *connection) { m_connection = connection; }

    const QString &sql() const { return m_sql; }
    void setSql(const QString &sql) { m_sql = sql; }

    /// The query that receives the rows of result-returning statements (not owned; may be null).
    void setDataSet(Query *query) { m_dataSet = query; }
    Query *dataSet() const { return m_dataSet; }

    void setOnError(ErrorHandler handler) { m_onError = std::move(handler); }
    void setOnAfterStatement(StatementHandler handler) { m_onAfterStatement = std::move(handler); }

    /// The macro names in the current text, each once, in order of appearance.
    QStringList macroNames() const;
    /// Gives the macro `name` (any case) a value; it is kept while the text changes.
    void setMacro(const QString &name, const QString &value);
    /// The value given to macro `name`, or an empty text.
    QString macro(const QString &name) const { return m_macros.value(name.toLower()); }

    /// The statements the text holds after macro replacement.
    QStringList statements() const;

    /// Runs every statement; true when all of them succeeded.
    bool execute();

private:
    /// Runs one statement and returns the rows it changed.
    qint64 runStatement(Query &scratch, const QString &statement);

    Connection *m_connection = nullptr;
    Query *m_dataSet = nullptr;
    QString m_sql;
    QHash<QString, QString> m_macros;
    ErrorHandler m_onError;
    StatementHandler m_onAfterStatement;
};

} // namespace dbc
