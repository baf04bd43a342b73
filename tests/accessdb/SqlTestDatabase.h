// A small database for the SQL tests: made by running a script through the writer, then opened
// for reading, so no fixture file is needed.
#pragma once

#include "TempFile.h"
#include "ValueFormat.h"

#include <accessdb/Database.h>
#include <accessdb/SqlScript.h>
#include <accessdb/Statement.h>
#include <accessdb/Writer.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sqltest {

using TextRows = std::vector<std::vector<std::string>>;

/// A value as the tests write expectations: "Null", or its CSV text.
inline std::string show(const accessdb::Value &value)
{
    return accessdb::isNull(value) ? "Null" : accessdb::tool::csvValue(value);
}

/// Every row of a result, as texts.
inline TextRows textRows(accessdb::ResultSet &rows)
{
    TextRows out;
    while (rows.next()) {
        std::vector<std::string> row;
        for (const auto &value : rows.values())
            row.push_back(show(value));
        out.push_back(std::move(row));
    }
    return out;
}

class ScriptDatabase {
public:
    /// Creates the file, runs the script through the writer (failing the test on an error) and
    /// opens the committed file for reading.
    explicit ScriptDatabase(const std::string &script, const std::string &name = "sql.mdb")
    {
        path_ = folder_.path() / name;
        auto writer = accessdb::Writer::create(path_);
        const auto outcome = accessdb::runSqlScript({nullptr, writer.get()}, script);
        EXPECT_FALSE(outcome.failed) << "statement " << outcome.failedStatement + 1 << ": " << outcome.error;
        writer->commit();
        writer.reset();
        database_ = accessdb::Database::open(path_);
    }

    const accessdb::Database &database() const { return *database_; }
    const std::filesystem::path &path() const { return path_; }

    /// The rows of a query.
    TextRows query(const std::string &sql) const
    {
        accessdb::Statement statement({database_.get(), nullptr}, sql);
        auto rows = statement.query();
        return textRows(*rows);
    }

    /// The single value of a query that yields one row of one column.
    std::string value(const std::string &sql) const
    {
        const TextRows rows = query(sql);
        if (rows.size() != 1 || rows[0].size() != 1)
            return "<" + std::to_string(rows.size()) + " rows>";
        return rows[0][0];
    }

private:
    TempFolder folder_;
    std::filesystem::path path_;
    std::unique_ptr<accessdb::Database> database_;
};

} // namespace sqltest
