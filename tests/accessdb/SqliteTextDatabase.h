// The SQLite side of the differential SQL tests: a database in memory made from a script, and
// query results as texts in the form the tests compare with the engine's.
#pragma once

#include "SqlTestDatabase.h"

#include <accessdb/SqlScript.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace sqltest {

/// A double as both sides of a comparison show it: twelve significant digits.
inline std::string numberText(double number)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.12g", number);
    return buffer;
}

class SqliteDatabase {
public:
    explicit SqliteDatabase(const std::string &script)
    {
        sqlite3_open(":memory:", &db_);
        for (const std::string &statement : accessdb::splitSqlScript(script))
            EXPECT_EQ(sqlite3_exec(db_, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << statement;
    }
    ~SqliteDatabase() { sqlite3_close(db_); }
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    TextRows rows(const std::string &sql) const
    {
        sqlite3_stmt *statement = nullptr;
        TextRows out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return out;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                switch (sqlite3_column_type(statement, i)) {
                case SQLITE_NULL:
                    row.emplace_back("Null");
                    break;
                case SQLITE_INTEGER:
                    row.push_back(std::to_string(sqlite3_column_int64(statement, i)));
                    break;
                case SQLITE_FLOAT:
                    row.push_back(numberText(sqlite3_column_double(statement, i)));
                    break;
                default:
                    row.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(statement, i)));
                }
            }
            out.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return out;
    }

private:
    sqlite3 *db_ = nullptr;
};

} // namespace sqltest
