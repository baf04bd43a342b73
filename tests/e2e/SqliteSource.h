// A SQLite source database built and read with the SQLite library itself, independently of the
// program's own SQLite provider.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

#include <sqlite3.h>

class SqliteSource
{
public:
    // A failed open is recorded as a non-fatal test failure, so the test goes on running; the
    // destructor closes whatever handle sqlite3_open left in db.
    explicit SqliteSource(const QString &Path)
    {
        if (sqlite3_open(Path.toUtf8().constData(), &db) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << Path.toStdString();
    }
    // sqlite3_close on a null handle does nothing; copies are deleted because two objects would
    // otherwise close the same handle twice.
    ~SqliteSource() { sqlite3_close(db); }
    SqliteSource(const SqliteSource &) = delete;
    SqliteSource &operator=(const SqliteSource &) = delete;

    // Runs a script of statements; a failing statement fails the test.
    void Exec(const QByteArray &Script)
    {
        // sqlite3_exec allocates the message only on failure, and sqlite3_free of null does
        // nothing, so it is freed either way.
        char *error = nullptr;
        // Statements run in order and stop at the first failure; earlier ones stay applied unless
        // the script opens a transaction.
        if (sqlite3_exec(db, Script.constData(), nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << "sqlite: " << (error ? error : "?");
        sqlite3_free(error);
    }

    // The rows of a query; each value as stored: null, qint64, double, QString or (BLOB)
    // QByteArray.
    QList<QVariantList> Rows(const QString &Sql) const
    {
        QList<QVariantList> rows;
        sqlite3_stmt *statement = nullptr;
        // A length of -1 reads the SQL up to its terminating NUL; a prepare failure yields an
        // empty list.
        if (sqlite3_prepare_v2(db, Sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "sqlite: " << sqlite3_errmsg(db);
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QVariantList row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                row.append(Value(statement, i));
            rows.append(row);
        }
        sqlite3_finalize(statement);
        return rows;
    }

    QStringList ColumnNames(const QString &Table) const
    {
        QStringList names;
        for (const QVariantList &row : Rows(QStringLiteral("select name from pragma_table_info('%1')").arg(Table)))
            names.append(row.at(0).toString());
        return names;
    }

private:
    static QVariant Value(sqlite3_stmt *Statement, int Column)
    {
        // The type comes from the stored value, not the declaration, so an integer column can
        // still yield a QString; SQL null becomes an invalid QVariant.
        switch (sqlite3_column_type(Statement, Column)) {
        case SQLITE_INTEGER:
            return QVariant::fromValue<qint64>(sqlite3_column_int64(Statement, Column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(Statement, Column);
        case SQLITE_TEXT:
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(Statement, Column)),
                                     sqlite3_column_bytes(Statement, Column));
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char *>(sqlite3_column_blob(Statement, Column)),
                              sqlite3_column_bytes(Statement, Column));
        default:
            return QVariant();
        }
    }

    sqlite3 *db = nullptr;
};
