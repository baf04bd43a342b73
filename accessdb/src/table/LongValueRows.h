// Memo and OLE Object values kept in rows of their own.
#pragma once

#include "table/RowSpace.h"
#include "write/RowEncoder.h"

#include <accessdb/Bytes.h>

#include <cstdint>
#include <vector>

namespace accessdb {

/// Puts long values that do not fit in their row on long-value pages (marked "LVAL" where data
/// pages name their table): one row when the value fits on a page, else a chain of rows each
/// starting with the pointer to the next part, every part but the last filling a page. Freed
/// parts leave their pages' room to later values.
class LongValueRows final : public LongValueStore {
public:
    explicit LongValueRows(WritablePages &pages);

    LongValueRef store(std::span<const std::uint8_t> bytes) override;
    /// Frees the rows a stored long-value field (its 12-byte header, as in the row) points to;
    /// an inline value has none. Throws accessdb::Error, changing nothing, when the field points
    /// to anything but live long-value rows.
    void free(ByteView field);
    /// See RowSpace::reset.
    void reset() { space_.reset(); }

private:
    std::vector<RowId> partsOf(ByteView field);
    ByteView liveRow(RowId id, PageData &holder);

    WritablePages &pages_;
    RowSpace space_;
    std::vector<std::uint8_t> part_;
};

} // namespace accessdb
