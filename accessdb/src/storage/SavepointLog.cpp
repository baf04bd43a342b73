#include "SavepointLog.h"

#include <accessdb/Error.h>

#include <string>

namespace accessdb {

SavepointLog::SavepointLog(std::size_t memoryBytes, std::filesystem::path scratchPath)
    : budget_(memoryBytes), scratchPath_(std::move(scratchPath))
{
}

std::size_t SavepointLog::open(std::uint32_t pageCount)
{
    levels_.push_back(Level{pageCount, {}});
    return levels_.size();
}

void SavepointLog::check(std::size_t savepoint) const
{
    if (savepoint == 0 || savepoint > levels_.size())
        throw Error("savepoint " + std::to_string(savepoint) + " is not open");
}

bool SavepointLog::needsOriginal(std::uint32_t page) const
{
    if (levels_.empty())
        return false;
    const Level &top = levels_.back();
    return page < top.pageCount && !top.originals.contains(page);
}

void SavepointLog::keepOriginal(std::uint32_t page, const std::vector<std::uint8_t> &content)
{
    if (!needsOriginal(page))
        return;
    Original original;
    original.size = content.size();
    if (inMemory_ + content.size() > budget_) {
        if (!scratch_) {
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
        original.bytes.assign(content.begin(), content.end());
        inMemory_ += content.size();
    }
    levels_.back().originals.emplace(page, std::move(original));
}

// The content of an original no longer kept, from memory or the scratch file.
std::vector<std::uint8_t> SavepointLog::take(Original &&original)
{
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
    for (Level &level : levels_)
        for (auto &[page, original] : level.originals)
            drop(std::move(original));
    levels_.clear();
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
        level.originals.clear();
    };
    while (levels_.size() > savepoint) {
        undo(levels_.back());
        levels_.pop_back();
    }
    undo(levels_.back());
    return levels_.back().pageCount;
}

void SavepointLog::release(std::size_t savepoint)
{
    check(savepoint);
    while (levels_.size() >= savepoint) {
        Level inner = std::move(levels_.back());
        levels_.pop_back();
        if (levels_.empty()) {
            for (auto &[page, original] : inner.originals)
                drop(std::move(original));
            break;
        }
        // A page the enclosing savepoint has not kept was unchanged from its start until the
        // inner one was set, so the inner original is the enclosing one's too.
        Level &outer = levels_.back();
        for (auto &[page, original] : inner.originals) {
            if (page < outer.pageCount && !outer.originals.contains(page))
                outer.originals.emplace(page, std::move(original));
            else
                drop(std::move(original));
        }
    }
}

} // namespace accessdb
