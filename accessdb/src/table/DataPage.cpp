/*
 * Edits one data page through its offset table: each 2-byte entry after the row count holds a
 * row's start in its low 13 bits and its flags in the bits above. Rows descend from the page end,
 * each ending where the previous row starts. Every size change goes through resize, which checks
 * the offsets, slides the rows after the changed one and rewrites the free-space field. add leaves
 * new rows to DataPageWriter; replace and kill work through resize.
 */
#include "table/DataPage.h"

#include "write/ByteWriter.h"
#include "write/DataPageWriter.h"

#include <accessdb/Bytes.h>

#include <cstring>

namespace accessdb {

namespace {
constexpr std::uint8_t dataPageType = 0x01;
constexpr std::size_t freeSpaceOffset = 2;
constexpr std::size_t ownerOffset = 4;
constexpr std::size_t offsetSize = 2;
constexpr std::uint16_t offsetMask = 0x1FFF;
} // namespace

DataPage::DataPage(const Format &format, std::span<std::uint8_t> page) : format_(format), page_(page) {}

bool DataPage::belongsTo(ByteView page, std::uint32_t owner)
{
    // Byte 0 holds the page type, and the 4 bytes from offset 4 hold the owner: a table definition
    // page or longValueOwner.
    return page.u8(0) == dataPageType && page.u32(ownerOffset) == owner;
}

std::uint16_t DataPage::rowCount() const
{
    return ByteView(page_.data(), page_.size()).u16(format_.dataRowCountOffset);
}

std::size_t DataPage::freeSpace() const
{
    return DataPageWriter::freeSpace(page_);
}

std::size_t DataPage::entryAt(std::uint16_t row) const
{
    // Entries follow the 2-byte row count; with the count at offset 12, row 3's entry sits at 12 +
    // 2 + 2 * 3 = 20.
    return format_.dataRowCountOffset + offsetSize + offsetSize * row;
}

std::uint16_t DataPage::flags(std::uint16_t row) const
{
    return ByteView(page_.data(), page_.size()).u16(entryAt(row)) & ~offsetMask;
}

std::size_t DataPage::start(std::uint16_t row) const
{
    return ByteView(page_.data(), page_.size()).u16(entryAt(row)) & offsetMask;
}

std::size_t DataPage::end(std::uint16_t row) const
{
    // Row 0 ends at the page's last byte; each later row ends where the row numbered before it
    // begins.
    return row == 0 ? page_.size() : start(row - 1);
}

void DataPage::setEntry(std::uint16_t row, std::size_t start, std::uint16_t flags)
{
    ByteWriter(page_).u16(entryAt(row), static_cast<std::uint16_t>(start | flags));
}

void DataPage::updateFreeSpace()
{
    const std::uint16_t count = rowCount();
    const std::size_t rowsStart = count == 0 ? page_.size() : start(count - 1);
    // Free space is the gap between the end of the offset table and the lowest row; a zero-size
    // dead row starts where its predecessor does, so it does not change the gap.
    ByteWriter(page_).u16(freeSpaceOffset, static_cast<std::uint16_t>(rowsStart - entryAt(count)));
}

// The rows after `row` sit below it; they move by the change in size so that the rows stay back
// to back. Offsets are checked first, so a corrupt page throws before anything is moved.
void DataPage::resize(std::uint16_t row, std::size_t size)
{
    const std::uint16_t count = rowCount();
    const std::size_t tableEnd = entryAt(count);
    std::size_t previous = end(row);
    // Checks rows from `row` to the last: their starts must never rise and never reach into the
    // offset table. Afterwards previous holds the lowest row's start.
    for (std::uint16_t r = row; r < count; ++r) {
        const std::size_t at = start(r);
        if (at > previous || at < tableEnd)
            throw Error("data page row " + std::to_string(r) + " has a corrupt offset (" + std::to_string(at) + ")");
        previous = at;
    }
    const std::size_t oldSize = end(row) - start(row);
    const std::size_t rowsStart = previous;
    // Growth may use only the gap between the offset table and the lowest row.
    if (size > oldSize && size - oldSize > rowsStart - tableEnd)
        throw Error("internal error: a row grows past its page's free space");
    // Positive when shrinking: a 96-byte row cut to 0 gives shift 96, and the rows below it move
    // 96 bytes toward the page end.
    const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(oldSize) - static_cast<std::ptrdiff_t>(size);
    // These are the bytes of the rows after `row`, lying between the lowest start and this row's
    // start.
    const std::size_t moved = start(row) - rowsStart;
    std::memmove(page_.data() + rowsStart + shift, page_.data() + rowsStart, moved);
    // The changed row's own start moves by shift too, since its end stays where it was.
    for (std::uint16_t r = row; r < count; ++r)
        setEntry(r, static_cast<std::size_t>(static_cast<std::ptrdiff_t>(start(r)) + shift), flags(r));
    updateFreeSpace();
}

std::optional<std::uint16_t> DataPage::add(std::span<const std::uint8_t> bytes, std::uint16_t flags)
{
    std::uint16_t row = 0;
    if (!DataPageWriter::tryAppend(page_, bytes, row))
        return std::nullopt;
    if (flags != 0) // the new row's entry holds its start alone
        setEntry(row, start(row), flags);
    return row;
}

bool DataPage::hasLiveRows() const
{
    const std::uint16_t count = rowCount();
    for (std::uint16_t row = 0; row < count; ++row)
        if ((flags(row) & deadFlags) != deadFlags)
            return true;
    return false;
}

std::optional<std::uint16_t> DataPage::firstDeadRow() const
{
    const std::uint16_t count = rowCount();
    for (std::uint16_t row = 0; row < count; ++row)
        if ((flags(row) & deadFlags) == deadFlags)
            return row;
    return std::nullopt;
}

bool DataPage::replace(std::uint16_t row, std::span<const std::uint8_t> bytes, std::uint16_t flags)
{
    const std::size_t oldSize = end(row) - start(row);
    // Room is the row's own bytes plus the page's free space. Checking it here makes a row that is
    // too big return false instead of throwing in resize.
    if (bytes.size() > oldSize + freeSpace())
        return false;
    resize(row, bytes.size());
    std::memcpy(page_.data() + start(row), bytes.data(), bytes.size());
    // Flags are rewritten whole, so a dead row reused here keeps neither dead flag unless the
    // caller passes them.
    setEntry(row, start(row), flags);
    return true;
}

void DataPage::kill(std::uint16_t row)
{
    // Shrinking to zero frees the bytes and leaves the start equal to the end; both dead flags
    // then mark the entry.
    resize(row, 0);
    setEntry(row, start(row), deadFlags);
}

} // namespace accessdb
