// Changing a usage map (the pages of a table, of an index, or the file's free pages) in place.
#pragma once

#include "storage/WritablePages.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace accessdb {

/// Adds and removes pages in the usage map whose row the pointer names. The reader's UsageMap
/// walks a map; this edits one through WritablePages, so that every change is part of the
/// transaction. An inline map whose window cannot take a page moves its start page when no
/// listed page is lost; failing that it becomes a reference map in the same row (each slot of
/// the row then names a bitmap page, allocated when first needed).
///
/// Nothing is cached between calls: the row is found again each time, so the editor stays
/// right while other code changes the same pages.
class UsageMapEditor {
public:
    UsageMapEditor(WritablePages &pages, std::uint32_t mapPointer);

    bool contains(std::uint32_t page);
    /// Lists the page (nothing happens when it is listed already). Throws accessdb::Error when
    /// the map cannot reach the page even as a reference map.
    void add(std::uint32_t page);
    /// Whether the map can list the page as it stands: inside an inline map's window, or within
    /// the bitmap slots of a reference map.
    bool reaches(std::uint32_t page);
    /// Lengthens an inline map's row, in steps of growthBytes, until its window reaches the page,
    /// leaving its start where it is; of the pages newly reached, those from listFrom on are
    /// listed. Access grows the file's free-page map so as the file grows. False, with nothing
    /// changed, when the map is a reference map, starts after the page, or its data page has no
    /// room for the longer row; true when the window reaches the page.
    bool extendInline(std::uint32_t page, std::uint32_t listFrom);
    /// Unlists the page (nothing happens when it is not listed).
    void remove(std::uint32_t page);
    /// The lowest listed page that is at least from.
    std::optional<std::uint32_t> firstFrom(std::uint32_t from);

    bool isInline();
    /// Every listed page in ascending order; for tests and small maps.
    std::vector<std::uint32_t> pages();

    /// Pages one bitmap page of a reference map covers.
    std::uint32_t pagesPerBitmap() const;
    /// The bytes by which extendInline() lengthens a bitmap: a Jet 4 file of 743 pages made by
    /// Access has a 96-byte map where a fresh file has 64.
    static constexpr std::size_t growthBytes = 32;

private:
    struct Row {
        MutablePage page;          // set when the row was fetched for changing
        PageData data;
        std::size_t offset = 0;
        std::size_t size = 0;
        std::uint8_t kind() const { return (*data)[offset]; }
        std::uint32_t u32(std::size_t at) const;
    };
    Row row(bool forChange);

    // Inline maps.
    bool setInline(std::uint32_t page, bool on, bool mayConvert);
    std::optional<std::uint32_t> firstInline(const Row &row, std::uint32_t from) const;
    void rewriteInline(std::uint32_t start, const std::vector<std::uint32_t> &listed);
    void convertToReference();

    // Reference maps.
    void setReference(std::uint32_t page, bool on);
    std::optional<std::uint32_t> firstReference(const Row &row, std::uint32_t from);

    WritablePages &pages_;
    std::uint32_t mapPage_;
    std::uint16_t mapRow_;
};

} // namespace accessdb
