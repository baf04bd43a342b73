#include "DataPageWriter.h"

#include "ByteWriter.h"

#include <accessdb/Bytes.h>

#include <algorithm>

namespace accessdb {

namespace {
// Jet 4 and later data page header.
constexpr std::uint8_t dataPageType = 0x01;
constexpr std::size_t freeSpaceOffset = 2;
constexpr std::size_t ownerOffset = 4;
constexpr std::size_t rowCountOffset = 12;
constexpr std::size_t offsetTableStart = 14;
constexpr std::size_t offsetSize = 2;
constexpr std::size_t maxRowsPerPage = 255; // a row pointer keeps the row number in one byte
} // namespace

void DataPageWriter::initPage(std::span<std::uint8_t> page, std::uint32_t owner)
{
    std::fill(page.begin(), page.end(), 0);
    ByteWriter writer(page);
    writer.u8(0, dataPageType);
    writer.u8(1, 0x01);
    writer.u16(freeSpaceOffset, static_cast<std::uint16_t>(page.size() - offsetTableStart));
    writer.u32(ownerOffset, owner);
}

std::size_t DataPageWriter::freeSpace(std::span<const std::uint8_t> page)
{
    return ByteView(page.data(), page.size()).u16(freeSpaceOffset);
}

// Called for every row stored: the header and offset table are checked against the page's size
// once, and the rows' end is checked before the row goes in, so that a corrupt page throws
// rather than being written out of bounds.
bool DataPageWriter::tryAppend(std::span<std::uint8_t> page, std::span<const std::uint8_t> row, std::uint16_t &slot)
{
    if (page.size() < offsetTableStart + offsetSize * maxRowsPerPage) [[unlikely]]
        throw Error("internal error: a data page of " + std::to_string(page.size()) + " bytes");
    std::uint8_t *const bytes = page.data();
    const auto get16 = [bytes](std::size_t at) { return static_cast<std::size_t>(bytes[at] | bytes[at + 1] << 8); };
    const auto put16 = [bytes](std::size_t at, std::size_t value) {
        bytes[at] = static_cast<std::uint8_t>(value);
        bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    const std::size_t count = get16(rowCountOffset);
    const std::size_t free = get16(freeSpaceOffset);
    if (count >= maxRowsPerPage || row.size() + offsetSize > free)
        return false;
    const std::size_t end = count == 0 ? page.size() : (get16(offsetTableStart + offsetSize * (count - 1)) & 0x1FFFu);
    if (end > page.size() || row.size() > end)
        throw Error("internal error: a row of " + std::to_string(row.size()) + " bytes ending at " +
                    std::to_string(end) + " runs past a page of " + std::to_string(page.size()));
    const std::size_t start = end - row.size();
    std::copy(row.begin(), row.end(), bytes + start);
    put16(offsetTableStart + offsetSize * count, start);
    put16(rowCountOffset, count + 1);
    put16(freeSpaceOffset, free - row.size() - offsetSize);
    slot = static_cast<std::uint16_t>(count);
    return true;
}

void DataPageWriter::startPage(std::uint32_t number)
{
    initPage(image_.page(number), owner_);
    pages_.push_back(number);
}

RowId DataPageWriter::append(std::span<const std::uint8_t> row)
{
    std::uint16_t slot = 0;
    if (pages_.empty() || !tryAppend(image_.page(pages_.back()), row, slot)) {
        startPage(image_.addPage());
        if (!tryAppend(image_.page(pages_.back()), row, slot))
            throw Error("a row of " + std::to_string(row.size()) + " bytes does not fit on an empty page");
    }
    return {pages_.back(), slot};
}

} // namespace accessdb
