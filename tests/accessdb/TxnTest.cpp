// Transactions of the writer: commit makes changes durable, rollback forgets them, one writer
// at a time, and a writer killed in the middle of commits leaves the last committed state.
#include "KillWriter.h"
#include "TempFile.h"
#include "WriteTestSupport.h"
#include "storage/RollbackJournal.h"

#include <accessdb/Checker.h>
#include <accessdb/Database.h>
#include <accessdb/Writer.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace accessdb;

namespace {

TableSpec counterTable(const std::string &name)
{
    TableSpec table;
    table.name = name;
    ColumnSpec id{"Id", ColumnType::Long};
    id.autoNumber = true;
    table.columns = {id, {"Label", ColumnType::Text, 30}};
    table.indexes = {{"PrimaryKey", {"Id"}, {}, true, true}, {"ByLabel", {"Label"}, {}, true, false}};
    return table;
}

std::vector<std::uint8_t> fileBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<Value> labelled(const std::string &label)
{
    return {Value{}, label};
}

TEST(Txn, RollbackForgetsRowsTablesAndDropsSinceTheLastCommit)
{
    TempFolder folder;
    const auto path = folder.path() / "txn.mdb";
    auto writer = Writer::create(path);
    writer->createTable(counterTable("Kept"));
    writer->insert("Kept", labelled("a"));
    writer->insert("Kept", labelled("b"));
    writer->commit();
    const auto committed = fileBytes(path);

    writer->insert("Kept", labelled("c"));
    writer->createTable(counterTable("Temporary"));
    writer->insert("Temporary", labelled("x"));
    EXPECT_EQ(fileBytes(path), committed) << "uncommitted changes reached the file";
    writer->rollback();
    EXPECT_EQ(writer->tableNames(), std::vector<std::string>{"Kept"});
    // The rolled-back row's AutoNumber and unique label are free again.
    EXPECT_EQ(writer->insert("Kept", labelled("c")), 3);

    writer->dropTable("Kept");
    EXPECT_TRUE(writer->tableNames().empty());
    writer->rollback();
    ASSERT_EQ(writer->tableNames(), std::vector<std::string>{"Kept"});
    writer->commit();
    writer.reset();

    const auto db = Database::open(path);
    const auto rows = writetest::readRows(*db, "Kept");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[1][1] == Value{std::string("b")});
    EXPECT_TRUE(Checker(*db).run().ok());
}

TEST(Txn, DroppedTablesDisappearFromTheCatalogOnCommit)
{
    TempFolder folder;
    const auto path = folder.path() / "drop.accdb";
    auto writer = Writer::create(path);
    writer->createTable(counterTable("One"));
    writer->createTable(counterTable("Two"));
    writer->insert("Two", labelled("t"));
    writer->commit();
    writer->dropTable("ONE");
    EXPECT_THROW(writer->dropTable("One"), Error);
    EXPECT_THROW(writer->insert("One", labelled("x")), Error);
    writer->commit();
    writer.reset();
    const auto db = Database::open(path);
    EXPECT_EQ(db->tableNames(), std::vector<std::string>{"Two"});
    EXPECT_EQ(writetest::readRows(*db, "Two").size(), 1u);
    EXPECT_TRUE(Checker(*db).run().ok());
}

TEST(Txn, ASecondWriterIsToldTheDatabaseIsInUse)
{
    TempFolder folder;
    const auto path = folder.path() / "busy.mdb";
    auto first = Writer::create(path);
    CreateOptions options;
    options.overwrite = true;
    try {
        Writer::create(path, options);
        ADD_FAILURE() << "a second writer was allowed";
    } catch (const Error &error) {
        EXPECT_NE(std::string(error.what()).find("in use"), std::string::npos) << error.what();
    }
    first->createTable(counterTable("Still"));
    first->commit(); // the failed writer took nothing from the first
    first.reset();
    EXPECT_NO_THROW(Writer::create(path, options));
}

// The file may not grow by more than a few pages, so the second commit flushed in the background
// fails writing. The next commit says what failed, the writer takes nothing more, and the file
// is already back at the first commit, which had reached the disk.
TEST(Txn, AFailedCommitInTheBackgroundIsReportedAndTheFileReturnsToTheLastDurableCommit)
{
    TempFolder folder;
    const auto path = folder.path() / "full.mdb";
    {
        auto writer = Writer::create(path);
        writer->createTable(counterTable("Rows"));
        writer->commit();
    }
    const rlim_t limitBytes = std::filesystem::file_size(path) + 4 * 4096;
    constexpr int durableRows = 5;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{limitBytes, limitBytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            auto writer = Writer::open(path);
            for (int i = 0; i < durableRows; ++i)
                writer->insert("Rows", labelled("kept " + std::to_string(i)));
            writer->commitInBackground();
            for (int i = 0; i < 2000; ++i)
                writer->insert("Rows", labelled("lost " + std::to_string(i)));
            writer->commitInBackground();
            try {
                writer->commit();
                _exit(1);
            } catch (const Error &error) {
                const std::string message = error.what();
                if (message.find(path.string() + ": cannot write") == std::string::npos)
                    _exit(2);
            }
            try {
                writer->insert("Rows", labelled("refused"));
                _exit(3);
            } catch (const Error &) {
            }
            try {
                writer->commit();
                _exit(4);
            } catch (const Error &) {
            }
        } catch (...) {
            _exit(5);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "1: the failure went unreported, 2: its message does not name the file and "
                                         "the write, 3: a change was taken after it, 4: so was a commit, 5: other error";
    // The flush played the journal back when it failed: the file needs no recovery.
    EXPECT_FALSE(RollbackJournal::isHot(RollbackJournal::pathFor(path)));
    const auto db = Database::open(path);
    EXPECT_EQ(writetest::readRows(*db, "Rows").size(), std::size_t(durableRows));
    EXPECT_TRUE(Checker(*db).run().ok());
}

// A child process commits batches of rows and reports each commit; it is killed at a random
// moment. After recovery the file must always open, pass the check and hold exactly the rows of
// a commit that completed: the last one reported, or the one under way if it completed before
// the report.
TEST(Txn, AWriterKilledDuringCommitsLeavesTheLastCommittedState)
{
    TempFolder folder;
    std::mt19937 random(20261212);
    constexpr int batch = 40;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto path = folder.path() / ("crash" + std::to_string(round) + (round % 2 ? ".accdb" : ".mdb"));
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            try {
                auto writer = Writer::create(path);
                writer->createTable(counterTable("Rows"));
                writer->commit();
                for (int commit = 1;; ++commit) {
                    for (int i = 0; i < batch; ++i)
                        writer->insert("Rows", labelled(std::to_string(commit) + "-" + std::to_string(i)));
                    writer->commit();
                    if (write(report[1], &commit, sizeof commit) != sizeof commit)
                        _exit(2);
                }
            } catch (...) {
                _exit(3);
            }
        }
        close(report[1]);
        // Wait for a random number of commits, then kill at a random moment within the next.
        const int commitsBefore = std::uniform_int_distribution<int>(1, 4)(random);
        const auto [status, last] = killwriter::killAfterCommits(child, report[0], commitsBefore,
                                                             std::uniform_int_distribution<int>(0, 20000)(random));
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with status " << status;

        // A commit cut short leaves its journal: opening plays it back, restoring the last commit.
        const auto db = Database::open(path);
        EXPECT_FALSE(RollbackJournal::isHot(RollbackJournal::pathFor(path)));
        const auto rows = writetest::readRows(*db, "Rows");
        EXPECT_TRUE(rows.size() == std::size_t(last) * batch || rows.size() == std::size_t(last + 1) * batch)
            << rows.size() << " rows after " << last << " reported commits";
        EXPECT_TRUE(Checker(*db).run().ok());
    }
}

} // namespace
