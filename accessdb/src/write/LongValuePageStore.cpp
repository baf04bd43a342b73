#include "LongValuePageStore.h"

#include <vector>

namespace accessdb {

namespace {
// "LVAL" read as a little-endian word: long-value pages carry it where data pages name a table.
constexpr std::uint32_t longValueOwner = 'L' | 'V' << 8 | 'A' << 16 | std::uint32_t('L') << 24;
constexpr std::size_t nextPointerSize = 4;
constexpr std::size_t dataPageHeaderSize = 14;
constexpr std::size_t rowOffsetSize = 2;
} // namespace

LongValuePageStore::LongValuePageStore(PageImage &image) : image_(image), pages_(image, longValueOwner) {}

LongValueRef LongValuePageStore::store(std::span<const std::uint8_t> bytes)
{
    const std::size_t maxRow = image_.pageSize() - dataPageHeaderSize - rowOffsetSize;
    if (bytes.size() <= maxRow) {
        const RowId id = pages_.append(bytes);
        return {id.page << 8 | id.row, true};
    }
    // Parts are written last to first so that each knows where the next one went; every part
    // but the last fills a whole page.
    const std::size_t share = maxRow - nextPointerSize;
    const std::size_t parts = (bytes.size() + share - 1) / share;
    std::uint32_t next = 0;
    for (std::size_t part = parts; part-- > 0;) {
        const std::size_t start = part * share;
        const std::size_t size = std::min(share, bytes.size() - start);
        std::vector<std::uint8_t> row(nextPointerSize + size);
        for (std::size_t i = 0; i < nextPointerSize; ++i)
            row[i] = static_cast<std::uint8_t>(next >> (8 * i));
        std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                  bytes.begin() + static_cast<std::ptrdiff_t>(start + size), row.begin() + nextPointerSize);
        const RowId id = pages_.append(row);
        next = id.page << 8 | id.row;
    }
    return {next, false};
}

} // namespace accessdb
