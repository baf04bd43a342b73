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

bool DataPageWriter::tryAppend(std::span<std::uint8_t> page, std::span<const std::uint8_t> row, std::uint16_t &slot)
{
    const ByteView view(page.data(), page.size());
    const std::uint16_t count = view.u16(rowCountOffset);
    const std::size_t free = view.u16(freeSpaceOffset);
    if (count >= maxRowsPerPage || row.size() + offsetSize > free)
        return false;
    const std::size_t end = count == 0 ? page.size() : (view.u16(offsetTableStart + offsetSize * (count - 1u)) & 0x1FFFu);
    const std::size_t start = end - row.size();
    ByteWriter writer(page);
    writer.bytes(start, row);
    writer.u16(offsetTableStart + offsetSize * count, static_cast<std::uint16_t>(start));
    writer.u16(rowCountOffset, static_cast<std::uint16_t>(count + 1));
    writer.u16(freeSpaceOffset, static_cast<std::uint16_t>(free - row.size() - offsetSize));
    slot = count;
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
