// An Access SQL statement run by the engine's SQL layer.
#pragma once

#include "../ProviderStatement.h"
#include "AccessTypeMap.h"

#include <accessdb/SqlResult.h>
#include <accessdb/Statement.h>

#include <QVariant>
#include <QVector>

#include <memory>
#include <string>
#include <string_view>

namespace accessdb {
class Database;
}

namespace dbc {

class AccessSession;

/// Any statement the engine's SQL layer runs (see accessdb::Statement). A statement that
/// changes the database (DDL, INSERT, UPDATE, DELETE) opens the session's writer when it is
/// prepared and tells the session after each run, which commits it outside a transaction.
/// When a commit has replaced the session's reader, the statement is planned again on the
/// new one with its parameters bound as before.
///
/// Result columns have no declared types here: each takes the code of its first row's value
/// (`AccessTypeMap::columnForValue`), a string code when there is no row.
class AccessSqlStatement : public ProviderStatement
{
public:
    AccessSqlStatement(AccessSession &session, const QString &sql, const AccessTypeMap &typeMap);
    ~AccessSqlStatement() override;

    bool returnsRows() const override { return m_statement.isQuery(); }
    /// Text values are bound as text, which the engine converts to the type of the column the
    /// parameter meets; other values keep their type.
    void bind(const Params &params) override;
    void execute() override;
    std::vector<ColumnDef> columns() const override { return m_columns; }
    bool fetch(QVector<QVariant> &values) override;
    qint64 rowsAffected() const override { return m_rowsAffected; }
    void reset() override;

private:
    accessdb::Statement prepareStatement();
    void replanIfReaderChanged();
    /// `null`: the value's isNull(), which a parameter knows for less than the value's own test.
    void bindValue(std::size_t index, const QVariant &value, bool null);
    std::string_view utf8(const QString &text);
    const std::vector<int> &positionsIn(const Params &params);
    void releaseLargeValues();

    AccessSession &m_session;
    QString m_sql;
    bool m_changesDatabase;
    AccessTypeMap m_typeMap;
    // The reader the statement was planned on, kept alive while a commit replaces the session's.
    std::shared_ptr<const accessdb::Database> m_reader;
    quint64 m_readerVersion = 0;
    accessdb::Statement m_statement;
    QVector<QVariant> m_bound; // by parameter index, to bind again after planning again
    std::string m_text;        // the UTF-8 of the text value being bound
    // Where each parameter stands in the list last bound from, and that list's generation.
    bool m_positionsKnown = false;
    std::vector<int> m_positions;
    quint64 m_listGeneration = 0;
    std::unique_ptr<accessdb::ResultSet> m_result;
    std::vector<ColumnDef> m_columns;
    bool m_rowPending = false;
    qint64 m_rowsAffected = 0;
};

} // namespace dbc
