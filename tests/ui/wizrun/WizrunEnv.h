// Both database sides of a conversion on real files, published as the program publishes them: a
// SQLite source with a generated table and a new Access file with a table to fill.
#pragma once

#include "../../e2e/SessionFile.h"
#include "TestPaths.h"

#include "app/UDBConvertApp.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/UUniSqlExecutor.h"
#include "db/access/UAccessDBClassInit.h"
#include "db/access/UAccessDateFormatParser.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "db/sqlite/USqliteDateFormatParser.h"
#include "platform/dbc/Connection.h"
#include "platform/dbc/Query.h"
#include "session/UConvertSession.h"
#include "session/UDBToDBSessionObjectFactory.h"
#include "session/URttiUtil.h"
#include "util/StringList.h"

#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <accessdb/Writer.h>
#include <gtest/gtest.h>

#include <memory>

// Fixture that builds the source and target files in a temporary directory, logs on both sides and
// publishes their factories in the program's globals; the Make calls must come before LogOn, and
// TearDown clears the globals because they point at members destroyed with the fixture.
class WizrunEnv : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The database classes and date format parsers are registered before any factory of the
        // "Sqlite" or "Access" kind is made or any session is loaded.
        RegisterSqliteDBClasses();
        RegisterAccessDBClasses();
        TRttiUtil::RegisterClass<TSqliteDateFormatParser>();
        TRttiUtil::RegisterClass<TAccessDateFormatParser>();
        sessionFactory = std::make_unique<TDBToDBSessionObjectFactory>();
        // The global points at the member, so it is valid only until the fixture ends.
        CurrentSessionObjectFactory = sessionFactory.get();
        // Only paths are set here; the files themselves come from the Make calls.
        sourceFile = Path(QStringLiteral("source.db"));
        targetFile = Path(QStringLiteral("target.mdb"));
    }

    void TearDown() override
    {
        // Reset so a later test never sees factories this fixture has already destroyed.
        SourceDBObjectFactory = nullptr;
        DestDBObjectFactory = nullptr;
        CurrentSessionObjectFactory = nullptr;
    }

    QString Path(const QString &Name) const { return dir.filePath(Name); }

    // The table People (id, name, born, qty) with Rows generated rows, then Extra statements.
    void MakeSource(int Rows, const QStringList &Extra = {})
    {
        // A separate factory that writes the file and disconnects at the end, so LogOn can open
        // the same file afresh.
        TDBObjectFactory writer(QStringLiteral("Sqlite"));
        dbc::Connection &connection = *writer.GetConnection();
        connection.setDatabase(sourceFile);
        // Lets the connection create the file when it does not exist yet.
        connection.specificOptions().setValue(QStringLiteral("ForceCreateDatabase"), QStringLiteral("True"));
        connection.connect();
        writer.GetSqlExecutor()->Execute(
            QStringLiteral("CREATE TABLE People (id INTEGER PRIMARY KEY, name TEXT, born TEXT, qty INTEGER)"));
        // The recursive query counts i from 1 to Rows; row i gets name "name i", born 2001-01-01
        // plus i mod 3000 days at 10:20:30 and qty i mod 100, so i = 1 gives "2001-01-02 10:20:30"
        // and qty 1, while i = 3000 gives "2001-01-01 10:20:30" and qty 0.
        writer.GetSqlExecutor()->Execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO People SELECT i, 'name ' || i, "
                           "date('2001-01-01', '+' || (i % 3000) || ' days') || ' 10:20:30', i % 100 FROM n")
                .arg(Rows));
        // Extra runs after the insert, so it can change or add to the generated rows.
        for (const QString &sql : Extra)
            writer.GetSqlExecutor()->Execute(sql);
        connection.disconnect();
    }

    // The Northwind database of the shared fixtures as the source, then Extra statements. Call
    // QM_REQUIRE_FIXTURES() first.
    void MakeNorthwindSource(const char *Extra = "")
    {
        // An empty script fails the test at once instead of leaving an empty source.
        const QByteArray script = testpaths::northwindScript();
        ASSERT_FALSE(script.isEmpty());
        sqlite3 *db = nullptr;
        // The file is opened with SQLite directly; encodeName gives the path in the file system's
        // encoding.
        ASSERT_EQ(sqlite3_open(QFile::encodeName(sourceFile).constData(), &db), SQLITE_OK);
        // Durability is not needed for a temporary file, so syncing and the disk journal are
        // turned off to build it faster.
        sqlite3_exec(db, "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY;", nullptr, nullptr, nullptr);
        char *error = nullptr;
        // Extra is appended to the script text and runs in the same exec; on failure SQLite's
        // message is printed, and freeing a null error pointer does nothing.
        const int built = sqlite3_exec(db, (script + Extra).constData(), nullptr, nullptr, &error);
        EXPECT_EQ(built, SQLITE_OK) << (error != nullptr ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // A new Access file with the table People of the given columns; Access types by name.
    void MakeTarget(bool withPeople = true)
    {
        using accessdb::ColumnType;
        // Without People the file holds no table, which lets a run create the destination table
        // itself.
        auto access = accessdb::Writer::create(targetFile.toStdString());
        if (withPeople)
            access->createTable({"People",
                                 {{"id", ColumnType::Long},
                                  {"name", ColumnType::Text, 50},
                                  {"born", ColumnType::DateTime},
                                  {"qty", ColumnType::Long}},
                                 {}});
        // The new file holds its tables only once they are committed.
        access->commit();
    }

    // Logs both sides on and publishes them.
    void LogOn()
    {
        // Each side logs on from a "name=path" parameter; a failed ASSERT returns from LogOn
        // before the globals are set.
        source = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
        ASSERT_TRUE(source->GetLogon()->LogonFromParams(StringList({QStringLiteral("sqlite_database=") + sourceFile})));
        dest = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
        ASSERT_TRUE(dest->GetLogon()->LogonFromParams(StringList({QStringLiteral("access_database=") + targetFile})));
        SourceDBObjectFactory = source.get();
        DestDBObjectFactory = dest.get();
    }

    // A Table To Table session of People into People, every column mapped by position.
    SessionFile PeopleSession(const QString &DestTable = QStringLiteral("People")) const
    {
        // Columns "1|2|3|4" maps by position, and each DestFields entry is name;type;format; with
        // only born carrying a date format.
        SessionFile session(QStringLiteral("TableToTable"), sourceFile, targetFile);
        session.Set(QStringLiteral("SourceTable"), QStringLiteral("People"))
            .Set(QStringLiteral("Columns"), QStringLiteral("1|2|3|4"))
            .Set(QStringLiteral("DestTable"), DestTable)
            .Set(QStringLiteral("LoadType"), QStringLiteral("0"))
            .Set(QStringLiteral("ErrorsToAllow"), QStringLiteral("0"))
            .Set(QStringLiteral("DestFields"),
                 QStringLiteral("id;INTEGER;;|name;VARCHAR;;|born;DATETIME;yyyy-mm-dd hh:nn:ss;|qty;INTEGER;;"));
        return session;
    }

    // Writes the session text to a file in the temporary directory; a failed open is reported but
    // the path is still returned, and the file closes when it leaves scope.
    QString WriteSession(const SessionFile &Session, const QString &Name = QStringLiteral("people.uld")) const
    {
        const QString path = Path(Name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(Session.Text());
        return path;
    }

    std::unique_ptr<TConvertSession> LoadSession(const QString &File) const
    {
        // The loaded object is released into a TObject pointer and then cast down to a session.
        return TRttiUtil::CastTo<TConvertSession>(std::unique_ptr<TObject>(sessionFactory->LoadSession(File).release()));
    }

    // A single number that a query on the destination connection returns.
    int CountRows(const QString &Table) const
    {
        // The table name is bracketed and the count read as text, then converted with toInt.
        dbc::Query query(dest->GetConnection());
        query.setSql(QStringLiteral("SELECT COUNT(*) FROM [") + Table + QStringLiteral("]"));
        query.open();
        return query.field(0).asString().toInt();
    }

    static QByteArray ReadAll(const QString &FileName)
    {
        QFile file(FileName);
        // A file that cannot be opened reads the same as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Both database files and any session and log files live here and are removed with the
    // fixture.
    QTemporaryDir dir;
    QString sourceFile;
    QString targetFile;
    std::unique_ptr<TDBToDBSessionObjectFactory> sessionFactory;
    std::unique_ptr<TDBObjectFactory> source;
    std::unique_ptr<TDBObjectFactory> dest;
};
