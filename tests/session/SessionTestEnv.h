// Both database sides of a session on real files: a SQLite source and an Access destination
// made by the engine, published as the program publishes them, with the session factory.
#pragma once

#include "app/UDBConvertApp.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/UUniSqlExecutor.h"
#include "db/access/UAccessDBClassInit.h"
#include "platform/dbc/Connection.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "db/sqlite/USqliteDateFormatParser.h"
#include "db/access/UAccessDateFormatParser.h"
#include "session/UDBToDBSessionObjectFactory.h"
#include "util/Exception.h"
#include "util/StringList.h"

#include <QFile>
#include <accessdb/Writer.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Fixture with both sides of a session on real files in a scratch folder. SetUp registers the
// per-kind classes, builds a SQLite source and an Access destination, logs each on from parameters
// and publishes them with the session factory in the global pointers. TearDown clears those
// pointers again.
class SessionTestEnv : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The per-kind classes are registered before any side below is made from its kind name.
        RegisterSqliteDBClasses();
        RegisterAccessDBClasses();
        TRttiUtil::RegisterClass<TSqliteDateFormatParser>();
        TRttiUtil::RegisterClass<TAccessDateFormatParser>();
        sessionFactory = std::make_unique<TDBToDBSessionObjectFactory>();
        // The global holds a non-owning pointer, and sessionFactory keeps ownership. TearDown
        // clears the pointer before the fixture's members are destroyed, so it never outlives the
        // object.
        CurrentSessionObjectFactory = sessionFactory.get();

        // The source side logs on for reading only; the data is written through a side of its
        // own first.
        const QString sqlite = dir.filePath(QStringLiteral("source.db"));
        // A separate factory writes the data and goes out of scope at the end of SetUp. The
        // published source side only reads.
        TDBObjectFactory writer(QStringLiteral("Sqlite"));
        dbc::Connection &connection = *writer.GetConnection();
        connection.setDatabase(sqlite);
        // The option lets connect() create source.db, which does not exist yet.
        connection.specificOptions().setValue(QStringLiteral("ForceCreateDatabase"), QStringLiteral("True"));
        connection.connect();
        // "Sales/2024" carries a "/" in its name. Products also exists on the Access side, while
        // Customers has no table of its own name there.
        for (const char *sql : {
                 "CREATE TABLE Customers (id INTEGER PRIMARY KEY, name TEXT, joined DATETIME)",
                 "INSERT INTO Customers VALUES (1, 'Ann', '2024-01-02 10:00:00')",
                 "INSERT INTO Customers VALUES (2, 'Bob', '2024-02-03 11:30:00')",
                 "CREATE TABLE \"Sales/2024\" (region TEXT, amount REAL)",
                 "INSERT INTO \"Sales/2024\" VALUES ('North', 12.5)",
                 "CREATE TABLE Products (code TEXT, price REAL)",
                 "INSERT INTO Products VALUES ('P1', 3.25)"}) {
            writer.GetSqlExecutor()->Execute(QString::fromUtf8(sql));
        }
        // The writing connection is closed before the reading side logs on to the same file.
        connection.disconnect();
        source = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
        // A failing ASSERT returns from SetUp at once, so the global pointers below stay
        // unpublished.
        ASSERT_TRUE(source->GetLogon()->LogonFromParams(
            StringList({QStringLiteral("sqlite_database=") + sqlite})));

        // The Access side reads through the component layer; tables are made with the engine.
        accessFile = dir.filePath(QStringLiteral("target.mdb"));
        {
            using accessdb::ColumnType;
            // The writer stays in a field, so the file stays open for tests that add tables later.
            accessWriter = accessdb::Writer::create(accessFile.toStdString());
            accessdb::Writer *writer = accessWriter.get();
            // Clients' field names differ from the source's columns. Products uses the same names
            // as its source table.
            writer->createTable({"Clients", {{"ID", ColumnType::Long}, {"FullName", ColumnType::Text, 50},
                                             {"Joined", ColumnType::DateTime}}, {}});
            writer->createTable({"Products", {{"code", ColumnType::Text, 20}, {"price", ColumnType::Double}}, {}});
            writer->commit();
        }
        // The Access side logs on only after commit(), so it reads both tables.
        dest = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
        ASSERT_TRUE(dest->GetLogon()->LogonFromParams(
            StringList({QStringLiteral("access_database=") + accessFile})));

        SourceDBObjectFactory = source.get();
        DestDBObjectFactory = dest.get();
    }

    void TearDown() override
    {
        // Only the globals are reset here. The objects themselves go when the fixture's members
        // are destroyed.
        SourceDBObjectFactory = nullptr;
        DestDBObjectFactory = nullptr;
        CurrentSessionObjectFactory = nullptr;
    }

    QString Path(const QString &name) const { return dir.filePath(name); }

    static QByteArray ReadAll(const QString &fileName)
    {
        QFile file(fileName);
        // A missing or unreadable file gives an empty array rather than a failure.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void WriteAll(const QString &fileName, const QByteArray &bytes)
    {
        QFile file(fileName);
        // The ASSERT returns only from WriteAll, so the calling test keeps running after a failed
        // open.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The expected file of this name under tests/session/data.
    static QByteArray Expected(const QString &name)
    {
        // QM_SOURCE_DIR is pasted in as a string literal, so the path is fixed when the tests are
        // compiled.
        return ReadAll(QStringLiteral(QM_SOURCE_DIR "/tests/session/data/") + name);
    }

    // Only Exception is caught. Any other exception type propagates, and an action that throws
    // nothing yields "<no exception>".
    static QString MessageOf(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const Exception &e) {
            return e.message();
        }
        return QStringLiteral("<no exception>");
    }

    // Declared first, so the folder is destroyed last, after the writer and both sides built on
    // its files.
    QTemporaryDir dir;
    QString accessFile;
    std::unique_ptr<TDBToDBSessionObjectFactory> sessionFactory;
    std::unique_ptr<TDBObjectFactory> source;
    std::unique_ptr<TDBObjectFactory> dest;
    // Kept open so that tests can add tables to the Access file.
    std::unique_ptr<accessdb::Writer> accessWriter;
};
