// Forward streaming over the rows of one table.
#pragma once

#include <accessdb/PageFile.h>
#include <accessdb/TableDef.h>
#include <accessdb/Value.h>

#include <memory>
#include <vector>

namespace accessdb {

class UsageMap;
class RowDecoder;

/// Reads a table's live rows one at a time, in the order of its data pages. Memory use does not
/// depend on the table's size: only the current page and row are held. A cursor shares the
/// database's page file and stays valid after the Database object is gone.
class Cursor {
public:
    Cursor(std::shared_ptr<PageFile> pages, std::shared_ptr<const TableDef> table);
    ~Cursor();
    Cursor(Cursor &&) noexcept;
    Cursor &operator=(Cursor &&) noexcept;

    /// Moves to the next live row; false when there is none. Deleted rows are skipped and
    /// overflow rows followed to their real location.
    bool next();
    /// The current row's values, one per column in TableDef::columns order.
    const std::vector<Value> &values() const { return values_; }
    /// Where the current row starts (the slot listed on the data page).
    RowId rowId() const { return rowId_; }
    const TableDef &table() const { return *table_; }

private:
    bool advance();
    bool nextPage();

    std::shared_ptr<PageFile> pages_;
    std::shared_ptr<const TableDef> table_;
    std::unique_ptr<UsageMap> map_;
    std::unique_ptr<RowDecoder> decoder_;
    PageData page_;
    std::uint32_t pageNumber_ = 0;
    bool started_ = false;
    std::uint16_t nextRow_ = 0;
    std::uint16_t rowCountOnPage_ = 0;
    RowId rowId_;
    std::vector<Value> values_;
};

} // namespace accessdb
