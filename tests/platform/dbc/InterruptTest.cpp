// Interrupting a connection from another thread stops only the statement call under way: a
// query whose rows are still being read keeps them, and the connection serves the next
// statement. Both providers behave alike.
#include "QtPrinters.h"

#include "platform/dbc/Connection.h"
#include "platform/dbc/Query.h"
#include "util/Exception.h"

#include <accessdb/DatabaseCreator.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace dbc;

namespace {

constexpr int RowCount = 200;

void exec(Connection &connection, const QString &sql)
{
    Query query(&connection);
    query.setSql(sql);
    query.execute();
}

QString value(Connection &connection, const QString &sql)
{
    Query query(&connection);
    query.setSql(sql);
    query.open();
    return query.field(0).asString();
}

// Opens query on this thread while another interrupts the connection again and again until the
// call has returned; the message it failed with, empty when it ran to its end.
QString openWhileInterrupted(Connection &connection, Query &query)
{
    std::atomic_bool done{false};
    std::thread stopper([&] {
        while (!done) {
            connection.interrupt();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    QString failure;
    try {
        query.open();
    } catch (const Exception &e) {
        failure = e.message();
    }
    done = true;
    stopper.join();
    return failure;
}

} // namespace

TEST(InterruptTest, OnlyTheCallUnderWayStops)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString accessFile = dir.filePath(QStringLiteral("interrupt.accdb"));
    accessdb::createDatabase(QFile::encodeName(accessFile).toStdString());
    const struct {
        QString provider;
        QString database;
    } sides[] = {{QStringLiteral("SQLite"), dir.filePath(QStringLiteral("interrupt.db"))}, {QStringLiteral("Access"), accessFile}};
    for (const auto &side : sides) {
        SCOPED_TRACE(side.provider.toStdString());
        Connection connection(side.provider);
        connection.setDatabase(side.database);
        connection.specificOptions().setValue(QStringLiteral("ForceCreateDatabase"), QStringLiteral("True"));
        connection.connect();
        exec(connection, QStringLiteral("create table big (id integer, amount double)"));
        connection.startTransaction();
        for (int i = 1; i <= RowCount; ++i)
            exec(connection, QStringLiteral("insert into big (id, amount) values (%1, %2)").arg(i).arg(i * 0.5));
        connection.commit();

        Query reading(&connection);
        reading.setSql(QStringLiteral("select id from big where id > 0"));
        reading.setFetchRows(1);
        reading.open();

        // A quadruple cross join: it would run for a very long time.
        Query slow(&connection);
        slow.setSql(QStringLiteral("select count(*) from big a, big b, big c, big d "
                                   "where a.amount + b.amount + c.amount + d.amount >= 0"));
        EXPECT_FALSE(openWhileInterrupted(connection, slow).isEmpty());

        int read = 0;
        for (; !reading.eof(); reading.next())
            ++read;
        EXPECT_EQ(read, RowCount);
        EXPECT_EQ(value(connection, QStringLiteral("select count(*) from big")), QStringLiteral("200"));
    }
}
