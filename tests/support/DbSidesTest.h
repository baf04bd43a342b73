// The logon set-up the window tests share: both database sides as the program publishes them,
// and the databases they are logged on to.
#pragma once

#include "db/UDBObjectFactory.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// A SQLite source side and an Access target side, published in the global store, with the
// per-kind classes registered and no remembered settings (recent logons, sessions, SQL files).
// Databases are made in a scratch folder of the test's own.
class DbSidesTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A SQLite file built from Northwind's script; empty when the fixtures are absent.
    QString NorthwindFile();
    // A SQLite file with table big(id integer primary key, name text, amount real) of rows rows:
    // id 1..rows, name "row " + id, amount id * 0.5.
    QString NumberedFile(const QString &name, int rows);
    // A new, empty Access file of the format its extension names (replacing one of that name).
    QString NewAccessFile(const QString &name);
    // Logs the source side on to a SQLite file, the target side on to an Access file.
    void ConnectSource(const QString &file);
    void ConnectTarget(const QString &file);
    // Both sides logged on: the source to sqliteFile, the target to a new Access file.
    void ConnectBoth(const QString &sqliteFile, const QString &accessName = QStringLiteral("target.mdb"));
    // Runs sql on file with the SQLite library itself.
    static void RunSqlite(const QString &file, const QString &sql);

    QTemporaryDir dir;
    std::unique_ptr<TDBObjectFactory> source;
    std::unique_ptr<TDBObjectFactory> target;
};
