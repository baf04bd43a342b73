// Memo and OLE Object values kept in rows of their own.
#pragma once

#include "table/RowSpace.h"
#include "write/RowEncoder.h"

#include <accessdb/Bytes.h>
#include <accessdb/TableDef.h>

#include <cstdint>
#include <map>
#include <vector>

namespace accessdb {

/// Puts long values that do not fit in their row on long-value pages (marked "LVAL" where data
/// pages name their table): one row when the value fits on a page, else a chain of rows each
/// starting with the pointer to the next part, every part but the last filling a page.
///
/// A column the definition keeps usage maps for (TableDef::longValueMaps) gets pages of its own,
/// listed in its maps as Access lists them, so that their free room is found again by later
/// writers; other columns share pages no map lists. Freed parts leave their pages' room to later
/// values, and a page left without live rows is unlisted from the table's maps and given back to
/// the file.
class LongValueRows final : public LongValueStore {
public:
    /// The definition must outlive the object and not change while it is in use.
    LongValueRows(WritablePages &pages, const TableDef &definition);

    LongValueRef store(const Column &column, std::span<const std::uint8_t> bytes) override;
    /// Frees the rows a stored long-value field (its 12-byte header, as in the row) points to;
    /// an inline value has none. Throws accessdb::Error, changing nothing, when the field points
    /// to anything but live long-value rows.
    void free(ByteView field);
    /// Gives back to the file every long-value page of a table that goes away: fields are the
    /// long-value fields of all its live rows. A page is given back whole when nothing but the
    /// table's parts lives on it (its maps go with the table, so it is not unlisted); on a page
    /// that also holds other values only the table's parts are freed.
    void releaseAll(const std::vector<std::vector<std::uint8_t>> &fields);
    /// See RowSpace::reset.
    void reset();

private:
    RowSpace &spaceFor(const Column &column);
    void roomFreed(std::uint32_t page);
    void unlistAndRelease(std::uint32_t page);
    std::vector<RowId> partsOf(ByteView field);
    ByteView liveRow(RowId id, PageData &holder);

    WritablePages &pages_;
    std::vector<LongValueColumnMaps> maps_; // those that can be read
    std::map<std::uint16_t, RowSpace> mapped_; // by column number
    RowSpace unmapped_;
    std::vector<std::uint8_t> part_;
};

} // namespace accessdb
