// A writer killed at random moments, in the middle of transactions, early writes and commits
// (waited for or flushed in the background): every reopening finds exactly the state of a commit
// that completed. The state each commit should leave is computed by running the same work on
// pages in memory.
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
#include <algorithm>
#include <deque>
#include <sys/wait.h>
#include <unistd.h>

using namespace accessdb;
using pagestore::allPages;
using pagestore::Commit;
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

[[noreturn]] void writeUntilKilled(const std::filesystem::path &path, int report, Commit commit)
{
    try {
        JournaledPageFile::Limits limits;
        limits.changedBytes = 8 * 4096; // most transactions write early
        JournaledPageFile pages(path, limits);
        Workload work;
        for (int number = 1;; ++number) {
            work.transaction(pages, number);
            if (commit == Commit::InBackground)
                pages.commitInBackground();
            else
                pages.commit();
            if (write(report, &number, sizeof number) != sizeof number)
                _exit(2);
        }
    } catch (...) {
        _exit(3);
    }
}

class JournaledPageFileCrash : public ::testing::TestWithParam<Commit> {};

// A commit waited for is complete once reported, and the one under way may complete before its
// report. A commit in the background may still be flushing when reported, so the one before
// may be all that is on disk.
TEST_P(JournaledPageFileCrash, EveryReopeningFindsACompletedCommit)
{
    const Commit commit = GetParam();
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
            writeUntilKilled(path, report[1], commit);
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
        const int first = commit == Commit::InBackground ? std::max(0, last - 1) : last;
        bool matches = false;
        for (int commits = first; commits <= last + 1 && !matches; ++commits)
            matches = found == expectedAfter(initial, commits);
        EXPECT_TRUE(matches) << "the file holds none of commits " << first << " to " << last + 1;
        const auto check = Checker(*Database::open(path)).run();
        EXPECT_TRUE(check.ok()) << (check.problems.empty() ? "" : check.problems.front().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Commits, JournaledPageFileCrash, ::testing::Values(Commit::Waited, Commit::InBackground),
                         [](const auto &info) { return std::string(info.param == Commit::Waited ? "Waited" : "InBackground"); });

} // namespace
