// Changing one index B-tree in place, page by page.
#pragma once

#include "IndexPage.h"
#include "IndexPageEncoder.h"
#include "storage/WritablePages.h"

#include <accessdb/Database.h>
#include <accessdb/Index.h>

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace accessdb::index {

// Inserts and erases the entries of one real index over pages open for writing, keeping the tree
// as Access lays it out: leaves linked from first to last, intermediate pages naming each child
// but the last through a copy of its last entry and the last one as their tail (linked to their
// neighbours under the same parent only), the root at its page for good. Full pages split, pages
// that empty are freed, pages that fall under a third full merge with a neighbour and a root with
// one child takes that child's place, so the tree stays as shallow as its entries allow. Every
// page the tree gains or loses is recorded in the index's usage map, and the index's count of
// distinct keys (RealIndex::distinctKeys) follows its entries.
//
// Pages are decoded once and kept with their bytes: each call checks the bytes against the store
// again, so a rollback of the store (to a savepoint or the transaction start) is simply seen as
// changed pages and never leaves the editor behind. Appending entries in ascending order, as an
// AutoNumber key does, writes only the new entry's bytes, and a split at the end of the index
// leaves the left page full (at the start, for keys that keep sorting first, the right one).
//
// A call that throws may have changed some pages already: callers undo it with the store's
// savepoint, as they do for every change that must be all or nothing.
class IndexEditor {
public:
    // The index must have a root page holding an index page (an empty leaf for a new index).
    // Throws accessdb::Error for Jet 3 files, whose index pages are not written.
    IndexEditor(WritablePages &pages, const DatabaseInfo &info, std::uint32_t tablePage, RealIndex &index);

    // Adds an entry; throws accessdb::Error when the index already holds the same key and row, or
    // when the entry is too large for a page, before changing anything. Checking unique keys is
    // the caller's (containsKey).
    void insert(const IndexEntry &entry);
    // Adds an entry unless another one has the same key (then false, nothing changed): the
    // check of a unique index and the insert in one descent.
    bool insertUnique(const IndexEntry &entry);
    // Removes the entry with the key and row; false when the index has no such entry.
    bool erase(const IndexEntry &entry);
    // The rows whose keys start with the bytes (all of a multi-column key, or its first columns),
    // in index order.
    std::vector<RowId> find(std::span<const std::uint8_t> keyPrefix);
    // True when some entry has exactly this key.
    bool containsKey(std::span<const std::uint8_t> key);

private:
    enum class Cause;
    struct Cached {
        std::vector<std::uint8_t> bytes; // the store's bytes the page was decoded from or written as
        IndexPage page;
        bool dirty = false; // changed here and not yet written to the store
    };
    struct Step {
        std::uint32_t page;
        std::size_t child; // the child followed: an entry's position, or the entry count for the tail
        bool viaTail;
    };
    using Path = std::vector<Step>;
    struct Position {
        std::uint32_t page; // a leaf; 0 past the last one
        std::size_t index;
    };

    template <typename Change> auto guarded(Change change);
    void trim();
    const IndexPage &load(std::uint32_t number);
    bool sameBytes(const Cached &cached, const std::vector<std::uint8_t> &bytes) const;
    IndexPage &edit(std::uint32_t number);
    void writeDirty();
    std::uint32_t allocate(bool leaf);
    void release(std::uint32_t number);

    void insertAt(Path &path, const IndexEntry &entry);
    bool keyAround(const Path &path, const std::vector<std::uint8_t> &key, std::size_t after);
    Path descend(const IndexEntry &entry);
    std::size_t lowerBound(const IndexPage &page, const IndexEntry &entry) const;
    Position seek(std::span<const std::uint8_t> key);
    bool appendAtEnd(const Path &path, IndexEntry &&entry); // takes the entry only when it succeeds
    std::uint32_t childAt(const IndexPage &node, std::size_t position) const;
    std::size_t childCount(const IndexPage &page) const;
    IndexEntry lastOf(const IndexPage &page);

    void settle(Path &path, std::size_t depth, Cause cause);
    void renameLast(Path &path, std::size_t depth, Cause cause);
    void settleRoot(Cause cause);
    bool fits(const IndexPage &page) const;
    bool underfull(const IndexPage &page) const;
    std::size_t splitPoint(const IndexPage &page, Cause cause) const;
    void split(IndexPage &parent, std::size_t position, Cause cause);
    bool merge(std::uint32_t parentNumber, std::size_t position);
    std::size_t joinedSize(const IndexPage &left, const IndexEntry *leftTail, const IndexPage &right) const;
    void removeChild(IndexPage &parent, std::size_t position);
    void normalize(IndexPage &node);
    void linkBefore(IndexPage &page, IndexPage &next);
    void unlink(const IndexPage &page);
    void setPrev(std::uint32_t number, std::uint32_t prev);
    void setNext(std::uint32_t number, std::uint32_t next);

    WritablePages &pages_;
    IndexPageEncoder encoder_;
    std::uint32_t tablePage_;
    RealIndex &index_;
    std::unordered_map<std::uint32_t, Cached> cache_;
};

} // namespace accessdb::index
