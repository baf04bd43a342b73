// The pages of a database open for writing.
#pragma once

#include <accessdb/PageFile.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace accessdb {

/// A page's bytes that the holder may change. Changes belong to the open transaction.
using MutablePage = std::shared_ptr<std::vector<std::uint8_t>>;

/// Pages of a database being changed. Reads through the PageFile side see the open
/// transaction's own changes. Page 0 is handled unmasked, as PageFile::page returns it.
///
/// A MutablePage stays valid while its holder makes up to heldPages further modify() and
/// allocate() calls (enough for an index split or a row and its long values): the store may
/// write changed pages out early to keep memory bounded, but never the most recently handed
/// out ones. Beyond that, and after any rollback, call modify() again before changing a page.
/// A page read through page() and later changed is the same buffer: the holder of its PageData
/// sees the change, so decode what is needed before changing the page.
class WritablePages : public PageFile {
public:
    static constexpr std::size_t heldPages = 64;

    /// The page, to be changed in the open transaction (its old content is kept for rollback).
    virtual MutablePage modify(std::uint32_t number) = 0;
    /// A zero-filled page for the transaction: a free page of the file, or a new one at its end.
    virtual std::uint32_t allocate() = 0;
    /// Gives a page back to the file's free pages.
    virtual void release(std::uint32_t number) = 0;

    /// Marks a point inside the transaction that rollbackTo() returns to; savepoints nest.
    virtual std::size_t savepoint() = 0;
    /// Undoes every change made since the savepoint (it stays set).
    virtual void rollbackTo(std::size_t savepoint) = 0;
    /// Forgets the savepoint (and those after it), keeping the changes.
    virtual void releaseSavepoint(std::size_t savepoint) = 0;

    /// Makes the transaction's changes durable and starts the next one.
    virtual void commit() = 0;
    /// Commits as commit() does, but a store over a file may finish writing and flushing on a
    /// thread of its own while the next transaction goes on; the next commit, rollback or
    /// closing waits for it and reports its failure. A store with nothing to flush commits here.
    virtual void commitInBackground() { commit(); }
    /// Forgets the transaction's changes and starts the next one.
    virtual void rollback() = 0;

    /// Asked about every page the free-page map offers, before it is reused: it throws
    /// accessdb::Error to refuse a page that is in use (the map is damaged). None by default.
    using ReuseCheck = std::function<void(std::uint32_t page)>;
    void setReuseCheck(ReuseCheck check) { reuseCheck_ = std::move(check); }
    void checkReuse(std::uint32_t page) const
    {
        if (reuseCheck_)
            reuseCheck_(page);
    }

private:
    ReuseCheck reuseCheck_;
};

} // namespace accessdb
