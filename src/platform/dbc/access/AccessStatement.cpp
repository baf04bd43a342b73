/*
 * Runs a parsed table read against an open Access database. The constructor parses the SQL into an
 * AccessSelect, and each execute() builds a fresh Rows source from it, which fetch() pulls from
 * one row at a time. TableRows walks a table cursor up to an optional row cap. CountRows drains
 * another source and yields one row holding the count. accessdb errors raised at execute(),
 * columns() and fetch() are rethrown as the program's Exception, and fetch() reports no rows
 * before execute() and after reset().
 */
#include "AccessStatement.h"

#include "util/Exception.h"

#include <accessdb/Database.h>
#include <accessdb/Error.h>

namespace dbc {

namespace {

ColumnDef countColumn()
{
    // The name Access gives an unnamed expression column.
    return ColumnDef{QStringLiteral("Expr1000"), ftInteger, 0, 0, 0};
}

// False only for Jet3 files; the result tells the type map how the file stores text when it sizes
// Text columns.
bool unicodeText(const accessdb::Database &database)
{
    return database.format().version != accessdb::FileVersion::Jet3;
}

} // namespace

class AccessStatement::Rows
{
public:
    virtual ~Rows() = default;
    virtual bool next(QVector<QVariant> &values) = 0;
};

namespace {

class TableRows : public AccessStatement::Rows
{
public:
    /// Reads at most `limit` rows of the table (all of them when `limit` is negative).
    TableRows(const accessdb::Database &database, const QString &table, qint64 limit)
        : m_cursor(database.cursor(table.toStdString())), m_limit(limit)
    {
    }

    bool next(QVector<QVariant> &values) override
    {
        // A negative limit never stops the read; a limit of 0, as used for noRows, ends it on the
        // first call before the cursor moves.
        if (m_limit >= 0 && m_read >= m_limit)
            return false;
        if (!m_cursor.next())
            return false;
        ++m_read;
        const auto &row = m_cursor.values();
        values.resize(static_cast<int>(row.size()));
        for (size_t i = 0; i < row.size(); ++i)
            values[static_cast<int>(i)] = AccessTypeMap::value(row[i]);
        return true;
    }

private:
    accessdb::Cursor m_cursor;
    qint64 m_limit;
    qint64 m_read = 0;
};

std::unique_ptr<AccessStatement::Rows> rowsOf(const accessdb::Database &database, const AccessSelect &select);

class CountRows : public AccessStatement::Rows
{
public:
    CountRows(const accessdb::Database &database, const AccessSelect &select) : m_database(database), m_select(select) {}

    bool next(QVector<QVariant> &values) override
    {
        if (m_done)
            return false;
        m_done = true;
        // A nested select is counted through rowsOf, so it may itself be a count; otherwise the
        // table is read whole, or not at all when noRows is set, which gives a count of 0.
        auto counted = m_select.inner
                           ? rowsOf(m_database, *m_select.inner)
                           : std::make_unique<TableRows>(m_database, m_select.table, m_select.noRows ? 0 : -1);
        qint64 count = 0;
        QVector<QVariant> row;
        while (counted->next(row))
            ++count;
        // One qint64 value, matching the single integer column that countColumn describes.
        values = {QVariant::fromValue<qint64>(count)};
        return true;
    }

private:
    const accessdb::Database &m_database;
    // Refers into the AccessSelect owned by the statement's m_select. m_rows is declared after it,
    // so the rows are destroyed first.
    const AccessSelect &m_select;
    bool m_done = false;
};

std::unique_ptr<AccessStatement::Rows> rowsOf(const accessdb::Database &database, const AccessSelect &select)
{
    if (select.count)
        return std::make_unique<CountRows>(database, select);
    // Without TOP the limit is -1, meaning every row; noRows overrides any TOP with 0.
    return std::make_unique<TableRows>(database, select.table, select.noRows ? 0 : select.top.value_or(-1));
}

} // namespace

AccessStatement::AccessStatement(const accessdb::Database &database, const QString &sql, const AccessTypeMap &typeMap)
    : m_database(database), m_typeMap(typeMap), m_select(AccessSelect::parse(sql))
{
}

AccessStatement::~AccessStatement() = default;

void AccessStatement::execute()
{
    // Drops the previous run's rows, so running again starts from the first row.
    reset();
    try {
        // The cursor is opened here, so a missing table fails at execute() rather than at the
        // first fetch.
        m_rows = rowsOf(m_database, *m_select);
    } catch (const accessdb::Error &e) {
        throw Exception(QString::fromStdString(e.what()));
    }
}

std::vector<ColumnDef> AccessStatement::columns() const
{
    // A count has one column whatever the table, so no table definition is read.
    if (m_select->count)
        return {countColumn()};
    try {
        const auto table = m_database.tableDef(m_select->table.toStdString());
        std::vector<ColumnDef> columns;
        for (const accessdb::Column &c : table->columns)
            columns.push_back(m_typeMap.column(c, unicodeText(m_database)));
        return columns;
    } catch (const accessdb::Error &e) {
        throw Exception(QString::fromStdString(e.what()));
    }
}

bool AccessStatement::fetch(QVector<QVariant> &values)
{
    // Neither executed nor left over after reset(), so there is nothing to read.
    if (!m_rows)
        return false;
    try {
        return m_rows->next(values);
    } catch (const accessdb::Error &e) {
        throw Exception(QString::fromStdString(e.what()));
    }
}

void AccessStatement::reset()
{
    m_rows.reset();
}

} // namespace dbc
