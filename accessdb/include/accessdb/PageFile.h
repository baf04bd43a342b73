// Page access to an Access file.
#pragma once

#include <accessdb/Bytes.h>
#include <accessdb/Format.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace accessdb {

/// One page's bytes, decrypted. Shared so that a page stays valid while a caller holds it,
/// even after the cache has let it go.
using PageData = std::shared_ptr<const std::vector<std::uint8_t>>;

/// Reads pages of an Access file by number. Implementations keep recently used pages in a
/// cache; a writer will extend this with dirty pages and commit.
class PageFile {
public:
    virtual ~PageFile() = default;

    virtual const Format &format() const = 0;
    /// Number of whole pages in the file.
    virtual std::uint32_t pageCount() const = 0;
    /// The page's bytes; throws accessdb::Error for a page beyond the end of the file.
    virtual PageData page(std::uint32_t number) = 0;
    /// The file's path, for error messages.
    virtual const std::string &path() const = 0;
    /// The Windows code page of Jet 3 text (from the header); later versions store UTF-16.
    virtual std::uint16_t textCodePage() const { return 1252; }

    std::uint32_t pageSize() const { return format().pageSize; }
    /// The page as a bounds-checked view; the PageData keeps it alive.
    static ByteView view(const PageData &page) { return ByteView(page->data(), page->size()); }
};

/// A row's location: page number and row number on that page. In the file a pointer is one
/// 32-bit word, the row number in the low byte and the page in the upper three bytes.
struct RowId {
    std::uint32_t page = 0;
    std::uint16_t row = 0;
    static RowId fromPointer(std::uint32_t pointer) { return {pointer >> 8, static_cast<std::uint16_t>(pointer & 0xFF)}; }
    std::uint32_t pointer() const { return page << 8 | row; }
    bool operator==(const RowId &) const = default;
};

/// The bytes of one row on a data page, or of a long-value part, located through the page's
/// row offset table. Deleted and overflow rows are reported, not hidden.
struct RowSlot {
    ByteView bytes;
    bool deleted = false;   ///< deleted, or the target of an overflow pointer
    bool overflow = false;  ///< the row holds a 4-byte pointer to the row's real location
};

/// Number of row slots on a data page.
std::uint16_t rowSlotCount(const Format &format, ByteView page);
/// The row slot on a data page; throws accessdb::Error when the offset table is corrupt.
RowSlot rowSlot(const Format &format, ByteView page, std::uint16_t row);
/// Whether a data page holds a row that is not deleted. A page whose row table cannot be read
/// counts as holding one: nothing on it may be overwritten on a guess, and a check meets the fault
/// when it reads the page's table.
bool holdsLiveRow(const Format &format, ByteView page);

} // namespace accessdb
