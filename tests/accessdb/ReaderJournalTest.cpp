// A reader never reads a half-committed file: a journal left hot by a writer that died is played
// back before the first page is read, or the open fails clearly when that cannot be done (a
// read-only file, another writer's transaction still under way).
#include "TempFile.h"
#include "WriteTestSupport.h"

#include "storage/JournaledPageFile.h"
#include "storage/RollbackJournal.h"
#include "storage/WriterLock.h"

#include <accessdb/Checker.h>
#include <accessdb/Database.h>
#include <accessdb/Writer.h>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace accessdb;
using writetest::readRows;

namespace {

const TableSpec items{"Items", {{"ID", ColumnType::Long}, {"Name", ColumnType::Text, 100}}, {}};

std::vector<Value> item(int id)
{
    return {std::int64_t{id}, std::string(60, static_cast<char>('a' + id % 26)) + std::to_string(id)};
}

// The last commit a writer completed before it died.
struct Committed {
    std::vector<std::uint8_t> bytes;
    std::vector<std::vector<Value>> rows;
    FileVersion version{};
    std::uint32_t pageSize = 0;
};

// Commits a few rows, then a child process changes every page and appends many, with so little
// memory that the changed pages go to the file early (after their originals reach the journal),
// and dies before committing. That leaves the file half changed and its journal hot.
Committed commitThenDieMidCommit(const std::filesystem::path &path)
{
    {
        auto writer = Writer::create(path);
        writer->createTable(items);
        for (int id = 1; id <= 20; ++id)
            writer->insert("Items", item(id));
        writer->commit();
    }
    Committed committed{readBytes(path), {}, {}, 0};
    {
        const auto db = Database::open(path);
        committed.rows = readRows(*db, "Items");
        committed.version = db->format().version;
        committed.pageSize = db->format().pageSize;
    }
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return committed;
    }
    if (child == 0) {
        try {
            auto *pages = new JournaledPageFile(path, PageMemoryLimits{4096, 16, 4096}); // never closed: the process dies
            for (std::uint32_t page = 2; page < pages->pageCount(); ++page)
                std::fill(pages->modify(page)->begin() + 16, pages->modify(page)->end(), std::uint8_t{0xAB});
            for (std::size_t i = 0; i < 2 * WritablePages::heldPages; ++i)
                pages->allocate();
            _exit(0);
        } catch (...) {
            _exit(3);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "status " << status << " (3: an error)";
    EXPECT_TRUE(RollbackJournal::isHot(RollbackJournal::pathFor(path)));
    EXPECT_NE(readBytes(path), committed.bytes) << "the pages written early changed nothing in the file";
    return committed;
}

void expectOpenFails(const std::filesystem::path &path, const std::vector<std::string> &phrases)
{
    try {
        Database::open(path);
        ADD_FAILURE() << "the half-committed file was opened";
    } catch (const Error &error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind(path.string() + ": ", 0), 0u) << message;
        for (const std::string &phrase : phrases)
            EXPECT_NE(message.find(phrase), std::string::npos) << message;
    }
}

class ReaderJournalDeadWriter : public ::testing::TestWithParam<const char *> {};

TEST_P(ReaderJournalDeadWriter, IsPlayedBackBeforeReading)
{
    TempFolder folder;
    const auto path = folder.path() / GetParam();
    const Committed committed = commitThenDieMidCommit(path);
    const auto db = Database::open(path);
    EXPECT_EQ(readRows(*db, "Items"), committed.rows);
    const CheckReport report = Checker(*db).run();
    for (const CheckProblem &problem : report.problems)
        ADD_FAILURE() << problem.table << " " << problem.index << ": " << problem.message;
    EXPECT_EQ(readBytes(path), committed.bytes);
    EXPECT_FALSE(std::filesystem::exists(RollbackJournal::pathFor(path)));
}

INSTANTIATE_TEST_SUITE_P(Versions, ReaderJournalDeadWriter, ::testing::Values("crash.mdb", "crash.accdb"),
                         [](const auto &info) { return std::string(info.param).substr(std::string(info.param).find('.') + 1); });

// Restoring a file marked read-only would change it; the reader leaves it as it is and says what
// to do, and doing that works.
TEST(ReaderJournal, RefusesAReadOnlyFileWithAHotJournal)
{
    TempFolder folder;
    const auto path = folder.path() / "readonly.mdb";
    const Committed committed = commitThenDieMidCommit(path);
    const std::vector<std::uint8_t> halfWritten = readBytes(path);
    using std::filesystem::perms;
    std::filesystem::permissions(path, perms::owner_read | perms::group_read | perms::others_read);
    expectOpenFails(path, {"an interrupted write", "must be recovered by opening it for writing", "read-only"});
    EXPECT_EQ(readBytes(path), halfWritten);
    EXPECT_TRUE(RollbackJournal::isHot(RollbackJournal::pathFor(path)));

    std::filesystem::permissions(path, perms::owner_write, std::filesystem::perm_options::add);
    Writer::open(path).reset();
    EXPECT_EQ(readRows(*Database::open(path), "Items"), committed.rows);
}

// A hot journal while a writer holds the lock is a transaction under way in another process:
// the reader neither reads the torn pages nor plays the journal back under the writer.
TEST(ReaderJournal, RefusesAHotJournalWhileAWriterHoldsTheLock)
{
    TempFolder folder;
    const auto path = folder.path() / "busy.accdb";
    const Committed committed = commitThenDieMidCommit(path);
    const std::vector<std::uint8_t> halfWritten = readBytes(path);
    {
        const WriterLock writer(path, committed.version);
        expectOpenFails(path, {"being written by another process"});
        EXPECT_EQ(readBytes(path), halfWritten);
        EXPECT_TRUE(RollbackJournal::isHot(RollbackJournal::pathFor(path)));
    }
    EXPECT_EQ(readRows(*Database::open(path), "Items"), committed.rows);
}

// A live writer keeps its journal file between transactions and changes pages only in memory
// until it commits: the journal is cold and readers see the last commit without waiting.
TEST(ReaderJournal, IgnoresTheColdJournalOfALiveWriter)
{
    TempFolder folder;
    const auto path = folder.path() / "live.mdb";
    auto writer = Writer::create(path);
    writer->createTable(items);
    writer->insert("Items", item(1));
    writer->commit();
    writer->insert("Items", item(2));
    ASSERT_TRUE(std::filesystem::exists(RollbackJournal::pathFor(path)));
    EXPECT_EQ(readRows(*Database::open(path), "Items"), std::vector<std::vector<Value>>{item(1)});
}

} // namespace
