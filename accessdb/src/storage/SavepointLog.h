// The original contents of pages changed since each open savepoint of a transaction.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace accessdb {

/// Both page stores undo savepoints the same way: the first change of a page after a savepoint
/// keeps the page's content from before that change, and pages appended after the savepoint are
/// dropped by cutting the page count back. Kept apart from the stores so that the nesting rules
/// live in one place.
class SavepointLog {
public:
    using Restore = std::function<void(std::uint32_t page, std::vector<std::uint8_t> &&original)>;

    /// Opens a savepoint at the given page count; its number counts from 1.
    std::size_t open(std::uint32_t pageCount);
    bool empty() const { return levels_.empty(); }

    /// True when the page's content must be kept before its next change: a savepoint is open,
    /// the page existed when it was set and has not been kept since.
    bool needsOriginal(std::uint32_t page) const;
    /// Keeps the page's content from before its first change in the innermost savepoint.
    void keepOriginal(std::uint32_t page, const std::vector<std::uint8_t> &content);

    /// Hands every page changed since the savepoint back through restore (innermost last, so the
    /// oldest content wins) and returns the page count the savepoint was set at. The savepoint
    /// stays open, those after it are closed.
    std::uint32_t rollbackTo(std::size_t savepoint, const Restore &restore);
    /// Closes the savepoint and those after it; the enclosing one takes over what they kept.
    void release(std::size_t savepoint);
    /// Closes every savepoint.
    void clear();

private:
    void check(std::size_t savepoint) const;
    void recycle(std::vector<std::uint8_t> &&page);

    struct Level {
        std::uint32_t pageCount;
        std::unordered_map<std::uint32_t, std::vector<std::uint8_t>> originals;
    };
    std::vector<Level> levels_;
    // Buffers of originals no longer needed: a savepoint around each small change (one row)
    // would otherwise allocate and free a page buffer for every page it touches.
    std::vector<std::vector<std::uint8_t>> spare_;
};

} // namespace accessdb
