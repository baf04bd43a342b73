// One statement of a SQLite database.
#pragma once

#include "../ProviderStatement.h"
#include "SqliteApi.h"
#include "SqliteInterrupt.h"
#include "SqliteTypeMap.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace dbc {

/// A prepared SQLite statement. Values are read as they are stored: integers as qint64, reals
/// as double, text as QString (text that is not valid UTF-8 as `UndecodedText`), blobs as
/// QByteArray; a column with a binary code always gives
/// bytes (stored text as its UTF-8 bytes), and a date column under "NativeDate" gives QDate,
/// QTime or QDateTime when its text is an ISO date or time (other text stays text).
class SqliteStatement : public ProviderStatement
{
public:
    /// Prepares `sql`, which must hold at most one statement (an empty or comment-only text is a
    /// statement that does nothing). Its steps can be stopped through `interrupt` (not owned).
    SqliteStatement(const SqliteApi &api, sqlite3 *db, const QString &sql, const SqliteTypeMap &typeMap,
                    const SqliteInterrupt &interrupt);
    ~SqliteStatement() override;

    bool returnsRows() const override;
    void bind(const Params &params) override;
    /// Binds values to the positional ("?") parameters in order.
    void bindPositional(const QVariantList &values);
    void execute() override;
    std::vector<ColumnDef> columns() const override { return m_columns; }
    bool fetch(QVector<QVariant> &values) override;
    qint64 rowsAffected() const override { return m_rowsAffected; }
    void reset() override;

private:
    void bindValue(int index, const QVariant &value);
    void readMarkers();
    /// For each marker, the index of its parameter in `params`.
    const std::vector<int> &markerParams(const Params &params);
    bool step();
    void describeColumns();
    /// Reads the current row's value of `column` into `target`, which may hold an earlier
    /// row's value whose storage it reuses.
    void readValue(int column, QVariant &target) const;
    [[noreturn]] void fail() const;

    const SqliteApi &m_api;
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    SqliteTypeMap m_typeMap;
    const SqliteInterrupt &m_interrupt;
    std::vector<ColumnDef> m_columns;
    QStringList m_markerNames; ///< parameter names of the markers, in marker order
    // A prepared statement is bound to the same parameters row after row; their positions are
    // looked up once and only checked on later runs.
    const Params *m_mappedParams = nullptr;
    std::vector<int> m_markerParams;
    bool m_rowPending = false;
    QString m_nextRowFailure; ///< why stepping to the row after the one fetched failed
    bool m_done = true;
    qint64 m_rowsAffected = 0;
};

} // namespace dbc
