#include "SqliteTestDb.h"

#include "platform/dbc/MetaData.h"
#include "platform/dbc/Query.h"
#include "util/Exception.h"

#include <vector>

using namespace dbc;

namespace {

// Enough rows, and bytes, for several blocks read ahead.
constexpr int TableRows = 3000;

// What a reader sees of a result, in order: each row's values (kept as the data set hands them
// over, so that they must stay intact until the end) or the message of a failure.
struct Trace
{
    std::vector<QVector<QVariant>> rows;
    QStringList events; ///< "row N" or "error: message", in order
    int recordCount = 0;

    bool operator==(const Trace &other) const
    {
        return events == other.events && recordCount == other.recordCount && rows == other.rows;
    }
};

// Reads `q` to its end, going on after a failure as a caller that ignores it would.
Trace readToEnd(Query &q)
{
    Trace trace;
    auto record = [&](auto step) {
        try {
            step();
        } catch (const Exception &e) {
            trace.events.append(QStringLiteral("error: ") + e.message());
        }
    };
    record([&] { q.open(); });
    for (int guard = 0; q.active() && !q.eof() && guard < 2 * TableRows; ++guard) {
        QVector<QVariant> row;
        for (const Field &f : q.fields())
            row.append(f.value());
        trace.rows.push_back(row);
        trace.events.append(QStringLiteral("row %1").arg(q.recNo()));
        record([&] { q.next(); });
    }
    trace.recordCount = q.recordCount();
    return trace;
}

Trace readWith(Connection &connection, const QString &sql, int fetchRows, bool readAhead)
{
    Query q(&connection);
    q.setSql(sql);
    q.setFetchRows(fetchRows);
    q.setReadAhead(readAhead);
    return readToEnd(q);
}

} // namespace

class QueryReadAheadTest : public SqliteTestDb
{
protected:
    // Rows of every kind of value, NULLs among them, with non-ASCII text and bytes.
    void SetUp() override
    {
        SqliteTestDb::SetUp();
        exec("create table t (id integer primary key, name text, price real, born datetime, data blob, note)");
        exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                            "insert into t select i, "
                            "case i % 5 when 0 then null when 1 then 'Grüße ' || i || ' 日本' else 'name ' || i end, "
                            "case when i % 7 = 0 then null else i * 0.25 end, "
                            "case i % 3 when 0 then null when 1 then date('2000-01-01', '+' || i || ' days') "
                            "else datetime('2000-01-01 03:04:05', '+' || i || ' minutes') end, "
                            "case i % 4 when 0 then null when 1 then x'' when 2 then randomblob(i % 40) "
                            "else zeroblob(5000 + i) end, "
                            "case i % 2 when 0 then i else 'x' || i end from n")
                 .arg(TableRows));
    }
};

TEST_F(QueryReadAheadTest, RowsReadAheadAreTheRowsReadWithout)
{
    // Dates read as dates, so that their parsing runs on the reading thread too.
    Connection dated(QStringLiteral("SQLite"));
    dated.setDatabase(path);
    dated.specificOptions().setValue(QStringLiteral("NativeDate"), QStringLiteral("True"));
    dated.connect();
    const QString sql = QStringLiteral("select * from t order by id");
    for (const int fetchRows : {1, 2, 50, TableRows, TableRows + 1}) {
        const Trace plain = readWith(dated, sql, fetchRows, false);
        ASSERT_EQ(plain.rows.size(), static_cast<size_t>(TableRows));
        EXPECT_EQ(plain.events.filter(QStringLiteral("error")), QStringList());
        EXPECT_TRUE(readWith(dated, sql, fetchRows, true) == plain) << "fetch rows " << fetchRows;
    }
}

TEST_F(QueryReadAheadTest, FailureInTheMiddleComesAtTheSameRowWithTheSameMessage)
{
    // abs() of the smallest integer fails the statement when it reaches that row: the first of a
    // fetch of 1, 2 or 50 rows, within one of 7 or 1000, beyond the first block read ahead.
    const int failing = 2201;
    const QString sql = QStringLiteral("select id, case when id = %1 then abs(-9223372036854775807 - 1) else name end "
                                       "from t order by id").arg(failing);
    for (const int fetchRows : {1, 2, 7, 50, 1000}) {
        // The fetch that meets the failure raises it before its rows, which follow it; the row
        // current before stays current, and is seen again.
        const int before = (failing - 1) / fetchRows * fetchRows;
        const Trace plain = readWith(connection, sql, fetchRows, false);
        ASSERT_EQ(plain.events.size(), failing + 1) << "fetch rows " << fetchRows;
        EXPECT_EQ(plain.events[before], QStringLiteral("error: integer overflow")) << "fetch rows " << fetchRows;
        EXPECT_EQ(plain.events.last(), QStringLiteral("row %1").arg(failing - 1));
        EXPECT_TRUE(readWith(connection, sql, fetchRows, true) == plain) << "fetch rows " << fetchRows;
    }
}

TEST_F(QueryReadAheadTest, OtherUsesOfTheConnectionBetweenRowsWaitForTheReadingThread)
{
    exec("create table seen (id integer primary key)");
    Query insert(&connection);
    insert.setSql("insert into seen values (:id)");
    insert.prepare();
    Query last(&connection);
    last.setSql("select max(id) from seen");
    MetaData columns(&connection);
    columns.setMetaDataKind(QStringLiteral("Columns"));

    Query read(&connection);
    // The uses below come while the reading thread reads the next block, every time one starts.
    read.setSql("select * from t order by id");
    read.setFetchRows(25);
    read.setReadAhead(true);
    read.open();
    int rows = 0;
    for (; !read.eof(); read.next()) {
        ++rows;
        ASSERT_EQ(read.field(0).asLargeInt(), rows);
        if (rows % 50 == 1)
            connection.startTransaction();
        insert.paramByName("id").setAsInteger(rows);
        insert.execute();
        if (rows % 50 == 0 || rows == TableRows)
            connection.commit();
        last.open();
        ASSERT_EQ(last.field(0).asLargeInt(), rows);
        if (rows % 100 == 0) {
            columns.open();
            EXPECT_GT(columns.recordCount(), 0);
        }
    }
    EXPECT_EQ(rows, TableRows);
    EXPECT_EQ(column("select count(*) from seen"), QStringList{QString::number(TableRows)});
}

TEST_F(QueryReadAheadTest, ClosingRerunningOrDestroyingWhileReadingAheadLeavesTheConnectionUsable)
{
    const QString sql = QStringLiteral("select * from t order by id");
    const Trace whole = readWith(connection, sql, 10, false);
    {
        Query q(&connection);
        q.setSql(sql);
        q.setFetchRows(10);
        q.setReadAhead(true);
        q.open();
        q.next(); // the next block is being read now
        q.close();
        EXPECT_TRUE(readToEnd(q) == whole);
        q.open();
        q.next();
    } // destroyed while reading ahead
    EXPECT_EQ(column("select count(*) from t"), QStringList{QString::number(TableRows)});
}

TEST_F(QueryReadAheadTest, QueriesReadingAheadOnOneConnectionTakeTurns)
{
    Query up(&connection);
    up.setSql("select id, name from t order by id");
    Query down(&connection);
    down.setSql("select id, name from t order by id desc");
    up.setFetchRows(3);
    down.setFetchRows(5);
    for (Query *q : {&up, &down}) {
        q->setReadAhead(true);
        q->open();
    }
    for (int i = 1; i <= TableRows; ++i) {
        ASSERT_EQ(up.field(0).asLargeInt(), i);
        ASSERT_EQ(down.field(0).asLargeInt(), TableRows + 1 - i);
        up.next();
        down.next();
    }
    EXPECT_TRUE(up.eof() && down.eof());
}
