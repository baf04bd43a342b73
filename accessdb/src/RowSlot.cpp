#include <accessdb/PageFile.h>

namespace accessdb {

namespace {
constexpr std::uint16_t deletedFlag = 0x8000;
constexpr std::uint16_t overflowFlag = 0x4000;
constexpr std::uint16_t offsetMask = 0x1FFF;
} // namespace

std::uint16_t rowSlotCount(const Format &format, ByteView page)
{
    return page.u16(format.dataRowCountOffset);
}

RowSlot rowSlot(const Format &format, ByteView page, std::uint16_t row)
{
    const std::size_t table = format.dataRowCountOffset + 2;
    if (row >= rowSlotCount(format, page))
        throw Error("row " + std::to_string(row) + " does not exist on its page");
    const std::uint16_t entry = page.u16(table + 2u * row);
    const std::size_t start = entry & offsetMask;
    // Rows are stored from the end of the page backwards: a row ends where the previous starts.
    const std::size_t end = row == 0 ? page.size() : page.u16(table + 2u * (row - 1)) & offsetMask;
    RowSlot slot;
    slot.deleted = entry & deletedFlag;
    slot.overflow = entry & overflowFlag;
    const bool valid = start >= table + 2u * rowSlotCount(format, page) && end >= start && end <= page.size();
    // A deleted row may have lost its bytes; the target of an overflow pointer is flagged as
    // deleted too and is still read, so its bytes are kept when its bounds are sound.
    if (!valid && slot.deleted)
        return slot;
    if (!valid)
        throw Error("row " + std::to_string(row) + " has a corrupt offset (" + std::to_string(start) +
                    " to " + std::to_string(end) + ")");
    slot.bytes = page.sub(start, end - start);
    return slot;
}

bool holdsLiveRow(const Format &format, ByteView page)
{
    try {
        const std::uint16_t count = rowSlotCount(format, page);
        for (std::uint16_t row = 0; row < count; ++row)
            if (!rowSlot(format, page, row).deleted)
                return true;
        return false;
    } catch (const Error &) {
        return true;
    }
}

} // namespace accessdb
