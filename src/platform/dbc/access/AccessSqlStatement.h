// An Access SQL statement run by the engine's SQL layer.
#pragma once

#include "../ProviderStatement.h"
#include "AccessTypeMap.h"

#include <accessdb/SqlResult.h>
#include <accessdb/Statement.h>

#include <memory>

namespace dbc {

/// Any statement the engine's SQL layer runs (see accessdb::Statement). The session has no
/// writer (the engine writes only databases it creates), so statements that change the
/// database are refused by the engine when they are prepared.
///
/// Result columns have no declared types here: each takes the code of its first row's value
/// (`AccessTypeMap::columnForValue`), a string code when there is no row.
class AccessSqlStatement : public ProviderStatement
{
public:
    AccessSqlStatement(const accessdb::Database &database, const QString &sql, const AccessTypeMap &typeMap);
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
    void bindValue(std::size_t index, const QVariant &value);

    AccessTypeMap m_typeMap;
    accessdb::Statement m_statement;
    std::unique_ptr<accessdb::ResultSet> m_result;
    std::vector<ColumnDef> m_columns;
    bool m_rowPending = false;
    qint64 m_rowsAffected = 0;
};

} // namespace dbc
