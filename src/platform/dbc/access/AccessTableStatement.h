// Reading a whole Access table.
#pragma once

#include "../ProviderStatement.h"
#include "AccessSelect.h"
#include "AccessTypeMap.h"

#include <accessdb/Cursor.h>

#include <memory>

namespace accessdb {
class Database;
}

namespace dbc {

class AccessSession;

/// A whole-table read (`AccessSelect`) streamed from the table in the order of its data pages;
/// its columns are the table definition's, with their types. Each execute() reads the file as the
/// session last committed it.
class AccessTableStatement : public ProviderStatement
{
public:
    AccessTableStatement(const AccessSession &session, AccessSelect select, const AccessTypeMap &typeMap);
    ~AccessTableStatement() override;

    bool returnsRows() const override { return true; }
    /// A whole-table read has no parameter markers.
    void bind(const Params &) override {}
    void execute() override;
    std::vector<ColumnDef> columns() const override;
    bool fetch(QVector<QVariant> &values) override;
    qint64 rowsAffected() const override { return 0; }
    void reset() override;

private:
    const AccessSession &m_session;
    // The reader the cursor runs on, kept alive while a commit replaces the session's.
    std::shared_ptr<const accessdb::Database> m_reader;
    AccessSelect m_select;
    AccessTypeMap m_typeMap;
    std::unique_ptr<accessdb::Cursor> m_cursor;
    qint64 m_read = 0;
};

} // namespace dbc
