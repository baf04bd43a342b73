/*
 * Sets up the fixture: registers the per-kind classes, removes remembered settings, and makes and
 * publishes the SQLite source and Access target sides, which TearDown unpublishes. Scratch
 * databases are built in the test's own folder: SQLite files directly through the SQLite library
 * (the Northwind script or a numbered table) and empty Access files through the creator. Sides log
 * on by setting the database and connecting.
 */
#include "DbSidesTest.h"

#include "TestPaths.h"
#include "WindowTestHelpers.h"

#include "app/UDBConvertApp.h"
#include "db/access/UAccessDBClassInit.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "platform/dbc/Connection.h"

#include <accessdb/DatabaseCreator.h>

#include <QFile>
#include <QSettings>

#include <sqlite3.h>

void DbSidesTest::SetUp()
{
    // Without a scratch folder no file can be made, so SetUp stops before anything is published.
    ASSERT_TRUE(dir.isValid());
    RegisterSqliteDBClasses();
    RegisterAccessDBClasses();
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quillmoor"),
                    QStringLiteral("registry"));
    // Dropping this group leaves each test with no remembered settings.
    store.remove(QStringLiteral("Software/Marrowby"));
    source = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
    target = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
    SourceDBObjectFactory = source.get();
    DestDBObjectFactory = target.get();
}

void DbSidesTest::TearDown()
{
    // An answer a test set up and never needed must not answer the next test's dialog.
    CancelPendingAnswers();
    SourceDBObjectFactory = nullptr;
    DestDBObjectFactory = nullptr;
}

void DbSidesTest::RunSqlite(const QString &file, const QString &sql)
{
    // sqlite3_open creates the file when it is absent.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    char *error = nullptr;
    // sqlite3_exec runs every statement in sql in turn.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QString message = error != nullptr ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    // The check comes after the close, so a failing statement still releases the handle and
    // reports SQLite's message.
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
}

QString DbSidesTest::NorthwindFile()
{
    const QByteArray script = testpaths::northwindScript();
    // Without fixtures the result is an empty path, and nothing is built.
    if (script.isEmpty())
        return QString();
    const QString file = dir.filePath(QStringLiteral("northwind.db"));
    // Thousands of single-row inserts: without the syncs a scratch file does not need, building
    // it takes a moment instead of a minute.
    RunSqlite(file, QStringLiteral("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY;\n")
                        + QString::fromUtf8(script));
    return file;
}

QString DbSidesTest::NumberedFile(const QString &name, int rows)
{
    const QString file = dir.filePath(name);
    // The recursive CTE counts i from 1 to rows. With rows 3 it inserts (1,'row 1',0.5), (2,'row
    // 2',1.0) and (3,'row 3',1.5).
    RunSqlite(file, QStringLiteral("create table big (id integer primary key, name text, amount real);"
                                   "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                                   "insert into big select i, 'row ' || i, i * 0.5 from n;")
                        .arg(rows));
    return file;
}

QString DbSidesTest::NewAccessFile(const QString &name)
{
    const QString file = dir.filePath(name);
    accessdb::CreateOptions options;
    // An existing file of that name is replaced instead of failing the creation.
    options.overwrite = true;
    accessdb::createDatabase(QFile::encodeName(file).toStdString(), options);
    return file;
}

void DbSidesTest::ConnectSource(const QString &file)
{
    source->GetConnection()->setDatabase(file);
    source->GetConnection()->connect();
}

void DbSidesTest::ConnectTarget(const QString &file)
{
    target->GetConnection()->setDatabase(file);
    target->GetConnection()->connect();
}

void DbSidesTest::ConnectBoth(const QString &sqliteFile, const QString &accessName)
{
    ConnectSource(sqliteFile);
    // The source connects first, then the target connects to a freshly created Access file.
    ConnectTarget(NewAccessFile(accessName));
}
