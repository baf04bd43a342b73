// Random work on a page store checked against snapshots: shared by the tests of both stores, so
// that they are held to the same transaction and savepoint rules.
#pragma once

#include "storage/WritablePages.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace pagestore {

/// Every page's bytes as the store shows them (page 0 unmasked), end to end.
inline std::vector<std::uint8_t> allPages(accessdb::WritablePages &pages)
{
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t number = 0; number < pages.pageCount(); ++number) {
        const accessdb::PageData page = pages.page(number);
        bytes.insert(bytes.end(), page->begin(), page->end());
    }
    return bytes;
}

inline void stamp(accessdb::WritablePages &pages, std::uint32_t number, std::uint8_t value)
{
    const accessdb::MutablePage page = pages.modify(number);
    (*page)[100] = value;
    (*page)[pages.pageSize() - 1] = value;
}

/// How exercise() commits its transactions.
enum class Commit { Waited, InBackground };

/// Changes (single pages and runs big enough to make a store write early), appends, releases,
/// nested savepoints, rollbacks and commits in a random order; every rollback must give back the
/// snapshot taken when its savepoint (or transaction) began.
inline void exercise(accessdb::WritablePages &pages, unsigned seed, int steps, Commit commit = Commit::Waited)
{
    while (pages.pageCount() < 160)
        pages.allocate();
    pages.commit();
    std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> open; // savepoint, pages then
    std::vector<std::uint8_t> committed = allPages(pages);
    std::vector<std::uint32_t> added;
    std::mt19937 random(seed);
    auto anyPage = [&] { return 2 + random() % (pages.pageCount() - 2); };
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const auto value = static_cast<std::uint8_t>(step);
        const unsigned action = random() % 24;
        if (action < 8 || action > 20) {
            stamp(pages, anyPage(), value);
        } else if (action == 8) {
            added.push_back(pages.allocate());
            stamp(pages, added.back(), value);
        } else if (action == 9 && !added.empty()) {
            const std::uint32_t page = added[random() % added.size()];
            if (page < pages.pageCount() && pages.page(page)->at(100) != 0)
                pages.release(page); // released pages are zero: never twice
        } else if (action < 12) {
            for (int i = 0; i < 40; ++i)
                stamp(pages, anyPage(), value);
        } else if (action < 15 || open.empty()) {
            open.emplace_back(pages.savepoint(), allPages(pages));
        } else if (action < 17) {
            const std::size_t back = random() % open.size();
            pages.rollbackTo(open[back].first);
            ASSERT_EQ(allPages(pages), open[back].second);
            open.resize(back + 1);
        } else if (action < 19) {
            const std::size_t back = random() % open.size();
            pages.releaseSavepoint(open[back].first);
            open.resize(back);
        } else if (action == 19) {
            const std::vector<std::uint8_t> before = allPages(pages);
            if (commit == Commit::InBackground)
                pages.commitInBackground();
            else
                pages.commit();
            ASSERT_EQ(allPages(pages), before);
            committed = before;
            open.clear();
        } else if (action == 20) {
            pages.rollback();
            ASSERT_EQ(allPages(pages), committed);
            open.clear();
        }
    }
}

} // namespace pagestore
