// The rows of one table, stored on its data pages.
#pragma once

#include "RowDecoder.h"
#include "storage/WritablePages.h"
#include "table/LongValueRows.h"
#include "table/RowSpace.h"
#include "write/RowEncoder.h"

#include <accessdb/Cursor.h>
#include <accessdb/Database.h>
#include <accessdb/TableDef.h>
#include <accessdb/Value.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace accessdb {

/// Inserts, reads, updates and erases the rows of one table on pages open for writing. A row
/// keeps its RowId for life: a row that outgrows its page moves to another page and its first
/// slot keeps a pointer to it (an overflow row, as Access makes them). Deleted rows give their
/// room back to later rows. Long values too big for their row live on long-value pages and are
/// freed with the row or the value that replaces them. TableDef::rowCount follows the changes;
/// writing the definition back is the caller's part, as are index entries.
///
/// Values are checked as RowEncoder checks them; a call that throws may have changed pages, so
/// callers run each call inside a savepoint and, after rolling pages back, call reset().
/// The definition must not change while the store is in use.
class TableStore {
public:
    TableStore(WritablePages &pages, const DatabaseInfo &info, TableDef &definition);

    /// Stores a new row (values in TableDef::columns order) and returns its id.
    RowId insert(const std::vector<Value> &values);
    /// Stores a new row when that changes one page only: its long values stay inside it and it
    /// fits the page that took the last row. Nothing (no page changed) when it does not; a
    /// throwing call changed nothing either.
    std::optional<RowId> insertInPlace(const std::vector<Value> &values);
    /// The values of the live row; throws accessdb::Error when the id names no live row.
    std::vector<Value> read(RowId id);
    /// A long value's field as a row stored it, by column position.
    struct StoredLongValue {
        std::size_t column;
        std::vector<std::uint8_t> field;
        bool kept = false; ///< an updated row goes on pointing to the value's rows
    };
    /// Replaces the row's values; the row keeps its id, which is returned.
    /// `unchanged` marks (by position) the columns whose new values are those the row holds:
    /// their long values keep the rows they have, unwritten.
    RowId update(RowId id, const std::vector<Value> &values, const std::vector<bool> &unchanged = {});
    /// Deletes the row and frees its long values.
    void erase(RowId id);
    /// A cursor over the live rows in page order; Cursor::rowId() is the id the other calls
    /// take. It reads the pages as they are when it moves, so rows changed behind it are seen
    /// as they are then.
    Cursor scan() const;
    /// Forgets which pages have room; needed after the pages were rolled back.
    void reset();
    /// For a table that goes away: gives back its data pages, its long-value pages and the
    /// bitmap pages of all its usage maps, its indexes' too (the maps' own rows, the index pages
    /// and the definition are the caller's, and the index pages must go first, since their maps
    /// lead to them), without freeing rows one by one. The store is of no use afterwards.
    void releaseAll();

private:
    // Where a live row's slot is and where its values are (the same place unless it overflowed).
    struct Location {
        RowId slot;
        RowId data;
        bool overflow = false;
    };
    Location locate(RowId id);
    void checkTablePage(RowId id, ByteView page) const;
    std::vector<StoredLongValue> longValueFields(const Location &where);
    void freeLongValues(const std::vector<StoredLongValue> &fields);
    void move(const Location &where, const std::vector<std::uint8_t> &row);
    void kill(RowId id);
    bool hasLongValues() const;
    void releaseDataPages();
    void releaseMapBitmaps();

    WritablePages &pages_;
    TableDef &definition_;
    RowEncoder encoder_;
    RowDecoder decoder_;
    LongValueRows longValues_;
    RowSpace space_;
    std::vector<std::uint8_t> row_; // the row being stored, kept for its capacity
};

} // namespace accessdb
