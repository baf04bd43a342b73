// Comparing one index B-tree with the rows of its table.
#pragma once

#include "PageCensus.h"
#include "index/IndexPage.h"
#include "index/RowKeyEncoder.h"

#include <accessdb/Checker.h>
#include <accessdb/PageFile.h>
#include <accessdb/TableDef.h>
#include <accessdb/Value.h>

#include <cstdint>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <vector>

namespace accessdb::check {

// Collects the entries one real index should hold while the table's rows are read, then reads
// the index's tree and reports every difference.
class IndexChecker {
public:
    IndexChecker(const DatabaseInfo &database, const TableDef &table, const RealIndex &realIndex);

    // Adds the entry a live row requires.
    void addRow(const RowId &row, const std::vector<Value> &values);
    // Reads the tree and its usage map and appends each fault to `report`.
    void finish(const std::shared_ptr<PageFile> &pages, const PageCensus &census, CheckReport &report);

    // The logical index names backed by this real index, for messages ("PrimaryKey", ...).
    const std::string &name() const { return name_; }

private:
    struct Expected {
        std::vector<std::uint8_t> key;
        RowId row;
        bool allNull;
    };

    void problem(CheckReport &report, const std::string &message);
    void checkPages(const std::shared_ptr<PageFile> &pages, const std::set<std::uint32_t> &treePages,
                    const PageCensus &census, CheckReport &report);
    void compare(const std::vector<index::IndexEntry> &actual, CheckReport &report);
    void checkUniqueness(CheckReport &report);

    const TableDef &table_;
    const RealIndex &realIndex_;
    std::string name_;
    bool primaryKey_; // backs the table's primary key: unique and without nulls
    std::vector<RowId> nullRows_; // rows with a null in an index that allows none
    std::optional<index::RowKeyEncoder> encoder_;
    std::string cannotEncode_; // why the keys cannot be computed, when they cannot
    std::string unknownColumn_; // a column of a type this engine does not know: not verified
    std::vector<Expected> expected_;
    std::size_t problems_ = 0;
};

} // namespace accessdb::check
