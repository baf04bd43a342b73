// Template part of TableDefEncoder.h.
#pragma once

namespace accessdb {

namespace tabledef {
constexpr std::uint8_t pageType = 0x02;
constexpr std::size_t headerSize = 8;
std::vector<std::uint8_t> definitionPage(const Format &format, const std::uint8_t *data, std::size_t size,
                                         bool continuation);
void linkDefinitionPage(std::vector<std::uint8_t> &page, std::uint32_t next);
} // namespace tabledef

template <typename Allocate>
std::vector<std::vector<std::uint8_t>> splitDefinition(const Format &format, const std::vector<std::uint8_t> &bytes,
                                                       std::uint32_t firstPage, Allocate allocate,
                                                       std::vector<std::uint32_t> &pageNumbers)
{
    std::vector<std::vector<std::uint8_t>> pages;
    pageNumbers.assign(1, firstPage);
    const std::size_t firstShare = std::min<std::size_t>(bytes.size(), format.pageSize);
    pages.push_back(tabledef::definitionPage(format, bytes.data(), firstShare, false));
    const std::size_t share = format.pageSize - tabledef::headerSize;
    for (std::size_t at = firstShare; at < bytes.size(); at += share) {
        const std::uint32_t number = allocate();
        tabledef::linkDefinitionPage(pages.back(), number);
        pageNumbers.push_back(number);
        pages.push_back(tabledef::definitionPage(format, bytes.data() + at, std::min(share, bytes.size() - at), true));
    }
    return pages;
}

} // namespace accessdb
