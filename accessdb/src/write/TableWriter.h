// The rows of one table with their index entries, changed with every check.
#pragma once

#include "index/RowKeyEncoder.h"
#include "storage/WritablePages.h"

#include <accessdb/Database.h>
#include <accessdb/TableDef.h>
#include <accessdb/Value.h>
#include <accessdb/Writer.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace accessdb {

class TableStore;

/// Where insert() put a row, and the AutoNumber value it got (0 when the table has none).
struct Inserted {
    RowId id;
    std::int64_t autoNumber = 0;
};

/// Inserts, changes and deletes the rows of one table, keeping every real index in step:
/// AutoNumber values, NOT NULL, types and lengths (checked as rows are encoded), unique keys
/// (looked up in the index itself) and keys whose text cannot be encoded. The counters the
/// definition records (rows, next AutoNumber, index entries) are kept in the TableDef; the
/// caller writes them back. A throwing call may have changed pages: the caller rolls them back
/// to a savepoint and drops this object.
class TableWriter {
public:
    /// Throws accessdb::Error when the table's rows cannot be written exactly (complex or
    /// calculated columns, keys under an unknown sort order are refused when first needed).
    TableWriter(std::shared_ptr<WritablePages> pages, const DatabaseInfo &info, std::shared_ptr<TableDef> definition);
    ~TableWriter();

    const std::shared_ptr<TableDef> &definition() const { return definition_; }

    /// Stores a row; a null AutoNumber value takes the next number.
    Inserted insert(const std::vector<Value> &row);
    /// Gives the row's null AutoNumber values the next number, as insert() would: a caller that
    /// owns the row spares insert() a copy of it, long values and all.
    void numberInPlace(std::vector<Value> &row) const;
    /// True when the table has indexes, whose entries insertInPlace() never makes.
    bool hasIndexes() const { return !indexes_.empty(); }
    /// Stores a row as insert() does when that changes one data page and nothing else: the
    /// table has no indexes, the row's long values stay inside it and it fits the page that took
    /// the last row. Nothing when it does not; then, as when it throws, no page and nothing of
    /// the definition has changed, so the caller needs no savepoint around it.
    std::optional<Inserted> insertInPlace(const std::vector<Value> &row);
    /// Replaces rows; unique keys are judged on the table after all changes.
    std::size_t update(std::vector<RowChange> changes);
    /// Deletes rows (an id given twice counts once).
    std::size_t erase(std::vector<RowId> ids);
    /// The live row at the id; throws when there is none.
    std::vector<Value> read(RowId id);
    /// The rows whose key in the real index has the key of `key` (a row in column order) in its
    /// first `columns` columns.
    std::vector<RowId> find(const RealIndex &index, const std::vector<Value> &key, std::size_t columns);
    /// Fills a real index that was just added to the definition (its root empty) from the rows.
    void fillIndex(std::uint32_t realIndexNumber);

private:
    struct KeyedIndex;
    void checkWidth(const std::vector<Value> &row) const;
    const std::vector<Value> &numbered(const std::vector<Value> &row, std::vector<Value> &filled,
                                       std::int64_t &autoNumber) const;
    void noteAutoNumber(std::int64_t autoNumber);
    std::string indexName(const RealIndex &real) const;
    KeyedIndex &keyed(std::uint32_t realIndexNumber);
    void addEntries(const std::vector<Value> &row, RowId id, const std::vector<bool> &unchanged = {},
                    std::vector<std::vector<std::uint8_t>> *keys = nullptr);
    void removeEntries(const std::vector<Value> &row, RowId id, const std::vector<bool> &unchanged = {});
    std::vector<bool> unchangedEntries(const std::vector<Value> &old, const std::vector<Value> &row) const;
    Error tableError(const std::string &message) const;

    std::shared_ptr<WritablePages> pages_;
    const DatabaseInfo &info_;
    std::shared_ptr<TableDef> definition_;
    std::unique_ptr<TableStore> store_;
    std::vector<std::unique_ptr<KeyedIndex>> indexes_;
    std::vector<std::size_t> autoNumberColumns_; // the definition's, which stays while the writer lives
    std::vector<std::vector<std::uint8_t>> keys_; // per index, the keys of the row being inserted
};

} // namespace accessdb
