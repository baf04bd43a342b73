// Changing the rows stored on one data page.
#pragma once

#include <accessdb/Bytes.h>
#include <accessdb/Format.h>

#include <cstdint>
#include <optional>
#include <span>

namespace accessdb {

/// Edits the rows of a data page (a table's rows or long-value parts) in place. Rows lie back to
/// back from the end of the page in row-number order, each ending where the row before it starts,
/// so a row that changes size moves the rows after it; the page's free-space field is kept exact.
///
/// A row flagged both deleted and overflow is dead: Access marks deleted rows so and drops their
/// bytes, and so does kill(); replace() gives a dead row's number to a new row. A row flagged
/// deleted only is the target of another row's overflow pointer and stays.
class DataPage {
public:
    static constexpr std::uint16_t deletedFlag = 0x8000;
    static constexpr std::uint16_t overflowFlag = 0x4000;
    static constexpr std::uint16_t deadFlags = deletedFlag | overflowFlag;
    /// "LVAL" read as a little-endian word: long-value pages carry it where data pages name
    /// their table's definition page.
    static constexpr std::uint32_t longValueOwner = 'L' | 'V' << 8 | 'A' << 16 | std::uint32_t('L') << 24;

    /// True when the page is a data page of the owner (a table definition page or longValueOwner).
    static bool belongsTo(ByteView page, std::uint32_t owner);

    /// page: the bytes of a data page already set up (DataPageWriter::initPage).
    DataPage(const Format &format, std::span<std::uint8_t> page);

    std::uint16_t rowCount() const;
    /// Bytes still free for rows and their offsets.
    std::size_t freeSpace() const;
    /// The row's flags (deletedFlag, overflowFlag).
    std::uint16_t flags(std::uint16_t row) const;

    /// True while a row is not dead (rows flagged deleted only count: other rows lead to them).
    bool hasLiveRows() const;
    /// The first dead row, if any.
    std::optional<std::uint16_t> firstDeadRow() const;
    /// Stores a row with the flags under a new row number and returns it; nothing when the page
    /// has no room for it and its offset.
    std::optional<std::uint16_t> add(std::span<const std::uint8_t> bytes, std::uint16_t flags);
    /// Gives the row new bytes and flags, moving the rows after it; false (nothing changed) when
    /// the page has no room for the bigger row.
    bool replace(std::uint16_t row, std::span<const std::uint8_t> bytes, std::uint16_t flags);
    /// Makes the row dead and frees its bytes. The row count stays, so that a cursor walking the
    /// page meets no missing rows.
    void kill(std::uint16_t row);

private:
    std::size_t entryAt(std::uint16_t row) const;
    std::size_t start(std::uint16_t row) const;
    std::size_t end(std::uint16_t row) const;
    void setEntry(std::uint16_t row, std::size_t start, std::uint16_t flags);
    void resize(std::uint16_t row, std::size_t size);
    void updateFreeSpace();

    const Format &format_;
    std::span<std::uint8_t> page_;
};

} // namespace accessdb
