// A result set over rows already in memory.
#pragma once

#include <accessdb/SqlResult.h>

#include <string>
#include <vector>

namespace accessdb::sql {

/// Rows held in memory, for answers that are small by nature (catalog information).
class RowsResult : public ResultSet {
public:
    explicit RowsResult(std::vector<std::string> columns) : columns_(std::move(columns)) {}

    void add(std::vector<Value> row) { rows_.push_back(std::move(row)); }

    const std::vector<std::string> &columnNames() const override { return columns_; }
    bool next() override { return ++position_ <= rows_.size(); }
    const std::vector<Value> &values() const override { return rows_[position_ - 1]; }

private:
    std::vector<std::string> columns_;
    std::vector<std::vector<Value>> rows_;
    std::size_t position_ = 0;
};

} // namespace accessdb::sql
