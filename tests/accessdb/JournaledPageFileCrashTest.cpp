// A writer killed at random moments, in the middle of transactions, early writes and commits:
// every reopening finds exactly the state of the last commit that completed. The state each
// commit should leave is computed by running the same work on pages in memory.
#include "KillWriter.h"
#include "PageStoreExercise.h"
#include "TempFile.h"

#include "storage/JournaledPageFile.h"
#include "storage/MemoryPages.h"

#include <accessdb/Checker.h>
#include <accessdb/Database.h>
#include <accessdb/DatabaseCreator.h>

#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <sys/wait.h>
#include <unistd.h>

using namespace accessdb;
using pagestore::allPages;
using pagestore::stamp;

namespace {

// Transactions that change the same pages again and again, take new ones, give old ones back
// (so that later transactions reuse them) and undo a savepoint's work on the way.
class Workload {
public:
    void transaction(WritablePages &pages, int number)
    {
        const auto value = static_cast<std::uint8_t>(number);
        while (counters_.size() < 100)
            counters_.push_back(pages.allocate());
        for (std::uint32_t page : counters_)
            stamp(pages, page, value);
        const std::size_t savepoint = pages.savepoint();
        for (std::uint32_t page : counters_)
            stamp(pages, page, static_cast<std::uint8_t>(~value));
        stamp(pages, pages.allocate(), value);
        pages.rollbackTo(savepoint);
        pages.releaseSavepoint(savepoint);
        if (recent_.size() == 2) {
            for (std::uint32_t page : recent_.front())
                pages.release(page);
            recent_.pop_front();
        }
        std::vector<std::uint32_t> fresh;
        for (int i = 0; i < 3; ++i) {
            fresh.push_back(pages.allocate());
            stamp(pages, fresh.back(), value);
        }
        recent_.push_back(fresh);
    }

private:
    std::vector<std::uint32_t> counters_;
    std::deque<std::vector<std::uint32_t>> recent_;
};

// The pages after the given number of committed transactions.
std::vector<std::uint8_t> expectedAfter(const std::vector<std::uint8_t> &initial, int commits)
{
    MemoryPages pages(*Format::forVersionByte(0x01), initial);
    Workload work;
    for (int number = 1; number <= commits; ++number) {
        work.transaction(pages, number);
        pages.commit();
    }
    return allPages(pages);
}

[[noreturn]] void writeUntilKilled(const std::filesystem::path &path, int report)
{
    try {
        JournaledPageFile::Limits limits;
        limits.changedBytes = 8 * 4096; // most transactions write early
        JournaledPageFile pages(path, limits);
        Workload work;
        for (int number = 1;; ++number) {
            work.transaction(pages, number);
            pages.commit();
            if (write(report, &number, sizeof number) != sizeof number)
                _exit(2);
        }
    } catch (...) {
        _exit(3);
    }
}

TEST(JournaledPageFileCrash, EveryReopeningFindsTheLastCompletedCommit)
{
    TempFolder folder;
    std::mt19937 random(20261213);
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto path = folder.path() / ("crash" + std::to_string(round) + (round % 2 ? ".accdb" : ".mdb"));
        createDatabase(path);
        const std::vector<std::uint8_t> initial = readBytes(path);
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            writeUntilKilled(path, report[1]);
        }
        close(report[1]);
        // Wait for a random number of commits, then kill at a random moment after.
        const int commitsBefore = std::uniform_int_distribution<int>(0, 6)(random);
        const auto [status, last] = killwriter::killAfterCommits(child, report[0], commitsBefore,
                                                             std::uniform_int_distribution<int>(0, 8000)(random));
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with status " << status;

        std::vector<std::uint8_t> found;
        {
            JournaledPageFile reopened(path);
            found = allPages(reopened);
        }
        // The commit under way may have completed before its report was sent.
        const bool lastCommit = found == expectedAfter(initial, last);
        EXPECT_TRUE(lastCommit || found == expectedAfter(initial, last + 1))
            << "the file holds neither commit " << last << " nor the one after";
        const auto check = Checker(*Database::open(path)).run();
        EXPECT_TRUE(check.ok()) << (check.problems.empty() ? "" : check.problems.front().message);
    }
}

} // namespace
