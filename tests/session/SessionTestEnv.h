// Both database sides of a session on real files: a SQLite source and an Access destination
// made by the engine, published as the program publishes them, with the session factory.
#pragma once

#include "app/UDBConvertApp.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/UUniSqlExecutor.h"
#include "db/access/UAccessCreator.h"
#include "db/access/UAccessDBClassInit.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "session/UDBToDBSessionObjectFactory.h"
#include "util/Exception.h"
#include "util/StringList.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class SessionTestEnv : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterSqliteDBClasses();
        RegisterAccessDBClasses();
        sessionFactory = std::make_unique<TDBToDBSessionObjectFactory>();
        CurrentSessionObjectFactory = sessionFactory.get();

        source = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
        const QString sqlite = dir.filePath(QStringLiteral("source.db"));
        QFile(sqlite).open(QIODevice::WriteOnly);
        ASSERT_TRUE(source->GetLogon()->LogonFromParams(
            StringList({QStringLiteral("sqlite_database=") + sqlite})));
        for (const char *sql : {
                 "CREATE TABLE Customers (id INTEGER PRIMARY KEY, name TEXT, joined DATETIME)",
                 "INSERT INTO Customers VALUES (1, 'Ann', '2024-01-02 10:00:00')",
                 "INSERT INTO Customers VALUES (2, 'Bob', '2024-02-03 11:30:00')",
                 "CREATE TABLE \"Sales/2024\" (region TEXT, amount REAL)",
                 "INSERT INTO \"Sales/2024\" VALUES ('North', 12.5)",
                 "CREATE TABLE Products (code TEXT, price REAL)",
                 "INSERT INTO Products VALUES ('P1', 3.25)"}) {
            source->GetSqlExecutor()->Execute(QString::fromUtf8(sql));
        }

        dest = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
        accessFile = dir.filePath(QStringLiteral("target.mdb"));
        TAccessCreator creator;
        creator.FileName = accessFile;
        creator.CreateDatabase();
        ASSERT_TRUE(dest->GetLogon()->LogonFromParams(
            StringList({QStringLiteral("access_database=") + accessFile})));
        for (const char *sql : {"CREATE TABLE Clients (ID LONG, FullName TEXT(50), Joined DATETIME)",
                                "CREATE TABLE Products (code TEXT(20), price DOUBLE)"}) {
            dest->GetSqlExecutor()->Execute(QString::fromUtf8(sql));
        }

        SourceDBObjectFactory = source.get();
        DestDBObjectFactory = dest.get();
    }

    void TearDown() override
    {
        SourceDBObjectFactory = nullptr;
        DestDBObjectFactory = nullptr;
        CurrentSessionObjectFactory = nullptr;
    }

    QString Path(const QString &name) const { return dir.filePath(name); }

    static QByteArray ReadAll(const QString &fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void WriteAll(const QString &fileName, const QByteArray &bytes)
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The expected file of this name under tests/session/data.
    static QByteArray Expected(const QString &name)
    {
        return ReadAll(QStringLiteral(QM_SOURCE_DIR "/tests/session/data/") + name);
    }

    static QString MessageOf(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const Exception &e) {
            return e.message();
        }
        return QStringLiteral("<no exception>");
    }

    QTemporaryDir dir;
    QString accessFile;
    std::unique_ptr<TDBToDBSessionObjectFactory> sessionFactory;
    std::unique_ptr<TDBObjectFactory> source;
    std::unique_ptr<TDBObjectFactory> dest;
};
