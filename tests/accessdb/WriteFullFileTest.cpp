// A file that cannot grow: the 2 GB limit of the Access formats, and a disk that is full. Either
// way the call or commit that fails leaves the file at a state every reader accepts, and the
// caller knows exactly which rows it holds.
#include "TempFile.h"
#include "WriteTestSupport.h"
#include "storage/FreePageMap.h"
#include "storage/JournaledPageFile.h"
#include "storage/UsageMapEditor.h"

#include <accessdb/Checker.h>
#include <accessdb/Database.h>
#include <accessdb/Error.h>
#include <accessdb/Writer.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace accessdb;

namespace {

constexpr std::uint64_t twoGigabytes = std::uint64_t(1) << 31;
constexpr std::uint32_t pageSize = 4096;

TableSpec blobTable()
{
    TableSpec table{"Blobs", {{"Id", ColumnType::Long}, {"Data", ColumnType::Ole}}, {}};
    table.indexes = {{"PrimaryKey", {"Id"}, {}, true, true}};
    return table;
}

std::vector<Value> blobRow(int id, std::size_t size)
{
    return {std::int32_t(id), Binary(size, static_cast<std::uint8_t>(id))};
}

std::size_t rowCount(const std::filesystem::path &file, const std::string &table)
{
    return writetest::readRows(*Database::open(file), table).size();
}

// A committed database whose file is then lengthened, without writing, to `pagesShort` pages
// below the largest size Access allows: the pages past the tables are zero, as unused pages are.
std::filesystem::path nearlyFullDatabase(const TempFolder &folder, std::uint32_t pagesShort)
{
    const auto file = folder.path() / "full.mdb";
    {
        const auto writer = Writer::create(file);
        writer->createTable(blobTable());
        writer->insert("Blobs", blobRow(1, 1000));
        writer->commit();
    }
    const std::uint32_t pages = static_cast<std::uint32_t>(std::filesystem::file_size(file) / pageSize);
    std::filesystem::resize_file(file, twoGigabytes - std::uint64_t(pagesShort + 1) * pageSize);
    // The free-page map lists pages past the end of the file; the pages added are not free.
    JournaledPageFile added(file);
    UsageMapEditor map(added, FreePageMap::mapPointer);
    for (std::uint32_t page : map.pages())
        if (page >= pages)
            map.remove(page);
    added.commit();
    return file;
}

TEST(WriteFullFile, RefusesToGrowPastTheTwoGigabyteLimitAndKeepsTheTransaction)
{
    TempFolder folder;
    const auto file = nearlyFullDatabase(folder, 40);
    const std::size_t blob = 30 * pageSize; // fits once in the last 40 pages, not twice
    {
        const auto writer = Writer::open(file);
        writer->insert("Blobs", blobRow(2, blob));
        writer->commit();
        writer->insert("Blobs", blobRow(3, 100)); // uncommitted, and must survive the refusal
        try {
            writer->insert("Blobs", blobRow(4, blob));
            FAIL() << "a row past the limit was accepted";
        } catch (const FileSizeLimitError &error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("the Access file would exceed its 2 GB limit"), std::string::npos) << message;
            EXPECT_NE(message.find("\"Blobs\""), std::string::npos) << message;
        }
        EXPECT_THROW(writer->update("Blobs", {{writetest::writerRows(*writer, "Blobs").ids[0], blobRow(1, blob)}}),
                     FileSizeLimitError);
        const auto rows = writetest::writerRows(*writer, "Blobs");
        ASSERT_EQ(rows.values.size(), 3u);
        EXPECT_EQ(rows.values[0], blobRow(1, 1000));
        EXPECT_EQ(rows.values[2], blobRow(3, 100));
        writer->erase("Blobs", {rows.ids[0]}); // needs no new page
        writer->commit();
    }
    EXPECT_LE(std::filesystem::file_size(file), twoGigabytes - pageSize);
    const auto db = Database::open(file);
    const auto rows = writetest::readRows(*db, "Blobs");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], blobRow(2, blob));
    writetest::expectEveryReaderAgrees(file, {"Blobs"});
}

TEST(WriteFullFile, CheckReportsAFileBeyondTheLimit)
{
    TempFolder folder;
    const auto file = nearlyFullDatabase(folder, 0);
    EXPECT_TRUE(Checker(*Database::open(file)).run().ok());
    std::filesystem::resize_file(file, twoGigabytes + pageSize);
    const CheckReport report = Checker(*Database::open(file)).run();
    ASSERT_FALSE(report.ok());
    EXPECT_NE(report.problems[0].message.find("2 GB"), std::string::npos) << report.problems[0].message;
}

// The child writes batches of rows under a file size limit (as a full disk refuses to grow a
// file) and reports on `report` the rows durable after each commit known to be complete; it
// exits 0 when a commit failed with CommitError and its writer then held exactly those rows.
[[noreturn]] void fillUntilFull(const std::filesystem::path &file, std::uint64_t limit, bool background, int report)
{
    std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead
    const rlimit size{limit, limit};
    setrlimit(RLIMIT_FSIZE, &size);
    int durable = 0;
    int written = 0;
    int exitCode = 3; // never failed
    try {
        const auto writer = Writer::open(file);
        int flushing = 0; // rows durable once the commit in the background is
        for (int batch = 0; batch < 1000; ++batch) {
            for (int i = 0; i < 20; ++i) {
                ++written;
                writer->insert("Rows", {std::int32_t(written), std::string(200, char('a' + written % 26))});
            }
            try {
                if (background) {
                    writer->commitInBackground(); // waits for the flush before: that one is done
                    durable = flushing;
                    flushing = written;
                } else {
                    writer->commit();
                    durable = written;
                }
                write(report, &durable, sizeof durable);
            } catch (const CommitError &) {
                // A failed commit() goes on from the last commit; a failed flush refuses all.
                const bool atLastCommit = background || int(writetest::writerRows(*writer, "Rows").values.size()) == durable;
                exitCode = atLastCommit ? 0 : 4;
                break;
            }
        }
    } catch (const CommitError &) {
        exitCode = 0; // the failed flush was met while writing rows
    } catch (const std::exception &) {
        exitCode = 2;
    }
    _exit(exitCode);
}

TEST(WriteFullFile, AFailedCommitLeavesTheFileAtTheLastCommitForEveryReader)
{
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "in the background" : "in the foreground");
        TempFolder folder;
        const auto file = folder.path() / "small.mdb";
        {
            const auto writer = Writer::create(file);
            writer->createTable({"Rows", {{"Id", ColumnType::Long}, {"Note", ColumnType::Text}}, {{"PrimaryKey", {"Id"}, {}, true, true}}});
            writer->commit();
        }
        const std::uint64_t limit = std::filesystem::file_size(file) + 300 * 1024;
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            fillUntilFull(file, limit, background, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        int durable = 0;
        for (int reported = 0; read(pipeEnds[0], &reported, sizeof reported) == sizeof reported;)
            durable = reported;
        close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        ASSERT_EQ(WEXITSTATUS(status), 0);
        EXPECT_GT(durable, 0);

        // Valid without its journal: no reader needs our engine to put it right.
        const auto journal = std::filesystem::path(file.string() + "-journal");
        std::error_code ignored;
        std::filesystem::remove(journal, ignored);
        EXPECT_LE(std::filesystem::file_size(file), limit);
        EXPECT_EQ(rowCount(file, "Rows"), std::size_t(durable));
        writetest::expectEveryReaderAgrees(file, {"Rows"});
    }
}

} // namespace
