/*
 * Keeps, for each open savepoint, the pre-change content of pages that existed when it was set, so
 * a rollback can hand them back and a release can pass them to the enclosing savepoint. Each
 * savepoint is a Level in levels_, and depth_ counts the open ones. Callers ask needsOriginal() or
 * call keepOriginal() before changing a page. Originals sit in memory until the byte budget is
 * reached and go to an unlinked scratch file after that. Buffers freed by drop() are kept in
 * spare_ for reuse, and clear() truncates the scratch file so its space is reused.
 */
#include "SavepointLog.h"

#include <accessdb/Error.h>

#include <string>

namespace accessdb {

SavepointLog::SavepointLog(std::size_t memoryBytes, std::filesystem::path scratchPath)
    : budget_(memoryBytes), scratchPath_(std::move(scratchPath))
{
}

namespace {
// Lists longer than this get a map of their pages.
constexpr std::size_t longList = 16;
} // namespace

bool SavepointLog::Level::keeps(std::uint32_t page) const
{
    // Up to 16 entries are scanned in order. From the 17th entry on, the map is built and used
    // instead.
    if (originals.size() > longList)
        return where.contains(page);
    for (const auto &[kept, original] : originals)
        if (kept == page)
            return true;
    return false;
}

void SavepointLog::Level::add(std::uint32_t page, Original &&original)
{
    originals.emplace_back(page, std::move(original));
    // On reaching 17 entries, every entry so far is indexed at once. Later entries are indexed one
    // at a time, so the map always covers the whole list.
    if (originals.size() == longList + 1)
        for (std::size_t i = 0; i < originals.size(); ++i)
            where.emplace(originals[i].first, i);
    else if (originals.size() > longList + 1)
        where.emplace(page, originals.size() - 1);
}

void SavepointLog::Level::clear()
{
    originals.clear();
    where.clear();
}

std::size_t SavepointLog::open(std::uint32_t pageCount)
{
    // Closed levels past depth_ are reused, so their vectors keep their capacity. A new Level is
    // added only when every slot is open.
    if (depth_ == levels_.size())
        levels_.emplace_back();
    levels_[depth_].pageCount = pageCount;
    // Savepoint numbers run from 1: the first open() returns 1 and uses levels_[0].
    return ++depth_;
}

void SavepointLog::check(std::size_t savepoint) const
{
    if (savepoint == 0 || savepoint > depth_)
        throw Error("savepoint " + std::to_string(savepoint) + " is not open");
}

bool SavepointLog::needsOriginal(std::uint32_t page) const
{
    if (depth_ == 0)
        return false;
    const Level &level = levels_[depth_ - 1];
    // Pages at or past the count the savepoint was set at need no original, because rollback cuts
    // them off by restoring the page count.
    return page < level.pageCount && !level.keeps(page);
}

void SavepointLog::keepOriginal(std::uint32_t page, const std::vector<std::uint8_t> &content)
{
    if (!needsOriginal(page))
        return;
    Original original;
    original.size = content.size();
    // With a budget of 8192 and 6144 bytes already held, a 4096-byte page goes to the scratch
    // file, while a 2048-byte page stays in memory.
    if (inMemory_ + content.size() > budget_) {
        if (!scratch_) {
            // The scratch file is created only when the budget is first exceeded and is unlinked
            // right away. Its space lives only as long as scratch_ stays open.
            scratch_ = std::make_unique<PosixFile>(scratchPath_, true);
            std::filesystem::remove(scratchPath_); // the descriptor keeps it while needed
        }
        scratch_->writeAt(scratchEnd_, content);
        original.scratchOffset = scratchEnd_;
        scratchEnd_ += content.size();
    } else {
        if (!spare_.empty()) {
            original.bytes = std::move(spare_.back());
            spare_.pop_back();
        }
        // assign() copies into the reused buffer, keeping its capacity when it is large enough.
        original.bytes.assign(content.begin(), content.end());
        inMemory_ += content.size();
    }
    top().add(page, std::move(original));
}

// The content of an original no longer kept, from memory or the scratch file.
std::vector<std::uint8_t> SavepointLog::take(Original &&original)
{
    // The offset marker tells apart the two places an original can be held. Only memory originals
    // count toward inMemory_.
    if (original.scratchOffset == inMemory) {
        inMemory_ -= original.size;
        return std::move(original.bytes);
    }
    std::vector<std::uint8_t> bytes(original.size);
    if (scratch_->readAt(original.scratchOffset, bytes) != bytes.size())
        throw Error(scratchPath_.string() + ": a saved page could not be read back");
    return bytes;
}

void SavepointLog::drop(Original &&original)
{
    if (original.scratchOffset != inMemory)
        return; // its place in the scratch file is reused after the transaction
    inMemory_ -= original.size;
    constexpr std::size_t kept = 256;
    if (spare_.size() < kept)
        spare_.push_back(std::move(original.bytes));
}

void SavepointLog::clear()
{
    // Only open levels hold originals. Levels past depth_ are already empty.
    for (std::size_t i = 0; i < depth_; ++i) {
        for (auto &[page, original] : levels_[i].originals)
            drop(std::move(original));
        levels_[i].clear();
    }
    depth_ = 0;
    // The scratch file exists whenever scratchEnd_ is above zero, so truncating it here is guarded
    // by that check.
    if (scratchEnd_ > 0) {
        scratch_->truncate(0);
        scratchEnd_ = 0;
    }
}

std::uint32_t SavepointLog::rollbackTo(std::size_t savepoint, const Restore &restore)
{
    check(savepoint);
    // Newest first: a page kept by several savepoints ends with the content of the oldest.
    auto undo = [&](Level &level) {
        for (auto &[page, original] : level.originals)
            restore(page, take(std::move(original)));
        level.clear();
    };
    while (depth_ > savepoint) {
        undo(top());
        --depth_;
    }
    // At depth 3, rollbackTo(1) undoes levels 3, 2 and then 1, leaving depth_ at 1. Savepoint 1
    // stays open with an empty list.
    undo(top());
    return top().pageCount;
}

void SavepointLog::release(std::size_t savepoint)
{
    check(savepoint);
    // At depth 3, release(2) merges level 3 into level 2, then level 2 into level 1, and stops at
    // depth 1.
    while (depth_ >= savepoint) {
        Level &inner = top();
        --depth_;
        if (depth_ == 0) {
            for (auto &[page, original] : inner.originals)
                drop(std::move(original));
            inner.clear();
            break;
        }
        // A page the enclosing savepoint has not kept was unchanged from its start until the
        // inner one was set, so the inner original is the enclosing one's too.
        Level &outer = top();
        for (auto &[page, original] : inner.originals) {
            // A page the outer level already keeps, or one appended after the outer savepoint was
            // set, does not need the inner original.
            if (page < outer.pageCount && !outer.keeps(page))
                outer.add(page, std::move(original));
            else
                drop(std::move(original));
        }
        inner.clear();
    }
}

} // namespace accessdb
