// Reading an Access table as a statement.
#pragma once

#include "../ProviderStatement.h"
#include "AccessSelect.h"
#include "AccessTypeMap.h"

#include <memory>

namespace accessdb {
class Database;
}

namespace dbc {

/// A table read (`AccessSelect`) run on an open Access database: rows are streamed from the
/// table in the order of its data pages.
class AccessStatement : public ProviderStatement
{
public:
    /// Parses `sql`; raises an `Exception` for statements the provider cannot run.
    AccessStatement(const accessdb::Database &database, const QString &sql, const AccessTypeMap &typeMap);
    ~AccessStatement() override;

    bool returnsRows() const override { return true; }
    /// The table reads take no parameters; any parameter marker was refused by the parser.
    void bind(const Params &) override {}
    void execute() override;
    std::vector<ColumnDef> columns() const override;
    bool fetch(QVector<QVariant> &values) override;
    qint64 rowsAffected() const override { return 0; }
    void reset() override;

    /// Source of the rows of one run.
    class Rows;

private:
    const accessdb::Database &m_database;
    AccessTypeMap m_typeMap;
    std::unique_ptr<AccessSelect> m_select;
    std::unique_ptr<Rows> m_rows;
};

} // namespace dbc
