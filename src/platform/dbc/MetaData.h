// Catalog questions as data sets.
#pragma once

#include "DataSet.h"
#include "RowSet.h"
#include "util/StringList.h"

namespace dbc {

class Connection;

/// The answer to one catalog question: set the kind ("Tables", "Columns", "Indexes",
/// "IndexColumns", "SpecialColumns"; see `MetaDataShape` for the columns of each) and the
/// restrictions (name=value: a column name and the text its rows must hold, compared without
/// regard to case; empty values do not restrict), then `open()` and read the rows.
class MetaData : public DataSet
{
public:
    explicit MetaData(Connection *connection = nullptr) : m_connection(connection) {}

    void setConnection(Connection *connection) { m_connection = connection; }

    const QString &metaDataKind() const { return m_kind; }
    void setMetaDataKind(const QString &kind) { m_kind = kind; }

    StringList &restrictions() { return m_restrictions; }

    /// Reads the answer. An unknown kind, or a restriction that names no column of the kind,
    /// raises an `Exception`; so does an unconnected connection.
    void open();

    /// The number of rows of the answer.
    int recordCount() override { return active() ? static_cast<int>(m_answer.rows.size()) : 0; }
    void close() override;

protected:
    bool fetchRow(QVector<QVariant> &values) override;

private:
    void applyRestrictions();

    Connection *m_connection;
    QString m_kind;
    StringList m_restrictions;
    RowSet m_answer;
    size_t m_nextRow = 0;
};

} // namespace dbc
