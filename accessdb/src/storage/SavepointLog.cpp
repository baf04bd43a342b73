#include "SavepointLog.h"

#include <accessdb/Error.h>

#include <string>

namespace accessdb {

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
    std::vector<std::uint8_t> copy;
    if (!spare_.empty()) {
        copy = std::move(spare_.back());
        spare_.pop_back();
    }
    copy.assign(content.begin(), content.end());
    levels_.back().originals.emplace(page, std::move(copy));
}

void SavepointLog::recycle(std::vector<std::uint8_t> &&page)
{
    constexpr std::size_t kept = 256;
    if (spare_.size() < kept)
        spare_.push_back(std::move(page));
}

void SavepointLog::clear()
{
    for (Level &level : levels_)
        for (auto &[page, original] : level.originals)
            recycle(std::move(original));
    levels_.clear();
}

std::uint32_t SavepointLog::rollbackTo(std::size_t savepoint, const Restore &restore)
{
    check(savepoint);
    // Newest first: a page kept by several savepoints ends with the content of the oldest.
    auto undo = [&](Level &level) {
        for (auto &[page, original] : level.originals)
            restore(page, std::move(original));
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
                recycle(std::move(original));
            break;
        }
        // A page the enclosing savepoint has not kept was unchanged from its start until the
        // inner one was set, so the inner original is the enclosing one's too.
        Level &outer = levels_.back();
        for (auto &[page, original] : inner.originals) {
            if (page < outer.pageCount && !outer.originals.contains(page))
                outer.originals.emplace(page, std::move(original));
            else
                recycle(std::move(original));
        }
    }
}

} // namespace accessdb
