// The original contents of pages changed since each open savepoint of a transaction.
#pragma once

#include "storage/PosixFile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace accessdb {

/// Both page stores undo savepoints the same way: the first change of a page after a savepoint
/// keeps the page's content from before that change, and pages appended after the savepoint are
/// dropped by cutting the page count back. Kept apart from the stores so that the nesting rules
/// live in one place.
///
/// A savepoint around a big operation (dropping a table, rewriting its rows) keeps an original of
/// every page it touches; beyond a memory budget the originals go to a scratch file, which
/// nothing reads after a crash and which is removed from its folder as soon as it is opened.
class SavepointLog {
public:
    using Restore = std::function<void(std::uint32_t page, std::vector<std::uint8_t> &&original)>;

    /// Originals are kept in memory without limit.
    SavepointLog() = default;
    /// Originals beyond memoryBytes go to a scratch file created at scratchPath when needed.
    SavepointLog(std::size_t memoryBytes, std::filesystem::path scratchPath);

    /// Opens a savepoint at the given page count; its number counts from 1.
    std::size_t open(std::uint32_t pageCount);
    bool empty() const { return depth_ == 0; }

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

    /// Bytes of originals held in memory.
    std::size_t memoryBytes() const { return inMemory_; }

private:
    static constexpr std::uint64_t inMemory = std::numeric_limits<std::uint64_t>::max();
    struct Original {
        std::vector<std::uint8_t> bytes; // empty when in the scratch file
        std::uint64_t scratchOffset = inMemory;
        std::size_t size = 0;
    };
    // The originals one savepoint keeps, in the order kept. A savepoint around one row keeps a
    // few pages, found by a look along the list; one around a big change keeps thousands, found
    // through a map made once the list grows long.
    struct Level {
        std::uint32_t pageCount = 0;
        std::vector<std::pair<std::uint32_t, Original>> originals;
        std::unordered_map<std::uint32_t, std::size_t> where; // page -> position, for long lists

        bool keeps(std::uint32_t page) const;
        void add(std::uint32_t page, Original &&original);
        void clear();
    };

    void check(std::size_t savepoint) const;
    void drop(Original &&original);
    std::vector<std::uint8_t> take(Original &&original);
    Level &top() { return levels_[depth_ - 1]; }

    // Levels past depth_ are closed; they stay, empty, so that their lists keep their room.
    std::vector<Level> levels_;
    std::size_t depth_ = 0;
    // Buffers of originals no longer needed: a savepoint around each small change (one row)
    // would otherwise allocate and free a page buffer for every page it touches.
    std::vector<std::vector<std::uint8_t>> spare_;
    std::size_t budget_ = std::numeric_limits<std::size_t>::max();
    std::size_t inMemory_ = 0;
    std::filesystem::path scratchPath_;
    std::unique_ptr<PosixFile> scratch_;
    std::uint64_t scratchEnd_ = 0;
};

} // namespace accessdb
