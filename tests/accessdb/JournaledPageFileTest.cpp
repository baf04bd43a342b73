// The page store over a real file: commits reach the file, rollbacks and savepoints undo
// exactly, big transactions are written early and still roll back, freed pages are reused
// anywhere in a large file, a journal left by a dead writer restores the last commit, and only
// one writer opens a file at a time.
#include "FixturePaths.h"
#include "PageStoreExercise.h"
#include "TempFile.h"
#include "WriteTestSupport.h"

#include "storage/JournaledPageFile.h"
#include "storage/MemoryPages.h"
#include "storage/RollbackJournal.h"
#include "storage/UsageMapEditor.h"

#include <accessdb/Checker.h>
#include <accessdb/Database.h>
#include <accessdb/DatabaseCreator.h>
#include <accessdb/Writer.h>

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace accessdb;
using pagestore::allPages;
using pagestore::stamp;

namespace {

constexpr std::size_t pageSize = 4096;

// A budget of a few pages, so that ordinary tests write pages early and keep savepoint copies
// in the scratch file.
JournaledPageFile::Limits tight()
{
    JournaledPageFile::Limits limits;
    limits.changedBytes = 8 * pageSize;
    limits.cachedPages = 16;
    limits.savepointBytes = 8 * pageSize;
    return limits;
}

std::filesystem::path newDatabase(const TempFolder &folder, const std::string &name = "db.mdb")
{
    const auto path = folder.path() / name;
    createDatabase(path);
    return path;
}

bool checks(const std::filesystem::path &path)
{
    const auto report = Checker(*Database::open(path)).run();
    for (const auto &problem : report.problems)
        ADD_FAILURE() << problem.message;
    return report.ok();
}

struct NamedLimits {
    const char *name;
    JournaledPageFile::Limits limits;
};

JournaledPageFile::Limits noCache()
{
    JournaledPageFile::Limits limits;
    limits.cachedPages = 0;
    return limits;
}

class JournaledPageFileLimits : public ::testing::TestWithParam<NamedLimits> {};

TEST_P(JournaledPageFileLimits, TransactionsAndNestedSavepointsAgreeWithSnapshots)
{
    TempFolder folder;
    const auto path = newDatabase(folder);
    std::vector<std::uint8_t> expected;
    {
        JournaledPageFile pages(path, GetParam().limits);
        pagestore::exercise(pages, 11, 2500);
        pages.commit();
        expected = allPages(pages);
    }
    std::set<std::string> left; // no journal, no scratch file: only the database and its lock file
    for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"db.mdb", "db.ldb"}));
    JournaledPageFile reopened(path);
    EXPECT_EQ(allPages(reopened), expected);
}

// Reading pages not in memory, writing early, rollbacks and savepoints all meet commits still
// being flushed; closing waits for the last one.
TEST_P(JournaledPageFileLimits, CommitsInTheBackgroundLeaveTheSameFile)
{
    TempFolder folder;
    const auto created = newDatabase(folder, "created.mdb");
    std::vector<std::vector<std::uint8_t>> files;
    for (const auto commit : {pagestore::Commit::Waited, pagestore::Commit::InBackground}) {
        const auto path = folder.path() / (std::to_string(files.size()) + ".mdb");
        std::filesystem::copy_file(created, path);
        {
            JournaledPageFile pages(path, GetParam().limits);
            pagestore::exercise(pages, 12, 2500, commit);
            stamp(pages, 2, 0x5A);
            if (commit == pagestore::Commit::InBackground)
                pages.commitInBackground();
            else
                pages.commit();
        }
        EXPECT_FALSE(std::filesystem::exists(RollbackJournal::pathFor(path)));
        files.push_back(readBytes(path));
    }
    EXPECT_TRUE(files[0] == files[1]) << "the files differ";
}

INSTANTIATE_TEST_SUITE_P(Budget, JournaledPageFileLimits,
                         ::testing::Values(NamedLimits{"Ample", {}}, NamedLimits{"Tight", tight()},
                                           NamedLimits{"NoCache", noCache()}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(JournaledPageFile, ACommitReachesTheFileAndTheFileStillChecks)
{
    TempFolder folder;
    const auto path = newDatabase(folder);
    const std::vector<std::uint8_t> original = readBytes(path);
    std::uint32_t kept = 0;
    {
        JournaledPageFile pages(path);
        kept = pages.allocate();
        stamp(pages, kept, 9);
        pages.release(pages.allocate());
        pages.modify(0); // written back masked, as it came
        pages.commit();
        stamp(pages, kept, 10); // dropped with the writer
    }
    const std::vector<std::uint8_t> bytes = readBytes(path);
    ASSERT_EQ(bytes.size(), original.size() + 2 * pageSize);
    EXPECT_EQ(bytes[kept * pageSize + 100], 9);
    EXPECT_TRUE(std::equal(original.begin(), original.begin() + pageSize, bytes.begin()));
    EXPECT_TRUE(checks(path));
}

TEST(JournaledPageFile, ABigTransactionIsWrittenEarlyAndStillRollsBack)
{
    TempFolder folder;
    const auto path = newDatabase(folder);
    const std::vector<std::uint8_t> original = readBytes(path);
    JournaledPageFile pages(path, tight());
    for (std::uint32_t page = 2; page < pages.pageCount(); ++page)
        stamp(pages, page, 0xAB);
    for (int i = 0; i < 200; ++i)
        stamp(pages, pages.allocate(), 0xCD);
    EXPECT_NE(readBytes(path), original) << "nothing was written early";
    pages.rollback();
    EXPECT_EQ(readBytes(path), original);
    EXPECT_EQ(pages.pageCount(), original.size() / pageSize);
}

// Writing early passes over the pages handed out last, so a holder may keep changing them.
TEST(JournaledPageFile, APageHandedOutStaysValidWhileOthersAreWrittenEarly)
{
    TempFolder folder;
    const auto path = newDatabase(folder);
    std::uint32_t held = 0;
    {
        JournaledPageFile pages(path, tight());
        for (int i = 0; i < 100; ++i) // over the budget: every further change writes early
            stamp(pages, pages.allocate(), 1);
        held = pages.allocate();
        const MutablePage page = pages.modify(held);
        for (std::size_t i = 1; i < WritablePages::heldPages; ++i)
            stamp(pages, pages.allocate(), 2);
        (*page)[100] = 0x77;
        pages.commit();
    }
    EXPECT_EQ(readBytes(path)[held * pageSize + 100], 0x77);
}

// Every table's rows, user and system, as the reader sees them.
std::vector<std::vector<std::vector<Value>>> allRows(const std::filesystem::path &path)
{
    const auto db = Database::open(path);
    std::vector<std::vector<std::vector<Value>>> rows;
    for (const auto &names : {db->tableNames(), db->systemTableNames()})
        for (const std::string &name : names)
            rows.push_back(writetest::readRows(*db, name));
    return rows;
}

// Files Access made list free pages inside the file: those are taken first, the file grows only
// after, and giving them back lists them again; nothing Access wrote is disturbed.
class JournaledPageFileAccessMade : public ::testing::TestWithParam<const char *> {};

TEST_P(JournaledPageFileAccessMade, ReusesTheFreePagesAccessListed)
{
    ACCESSDB_REQUIRE_FIXTURES();
    TempFolder folder;
    const auto path = folder.write(GetParam(), readBytes(fixtures::file(GetParam())));
    const auto rowsBefore = allRows(path);
    std::vector<std::uint32_t> freeInside;
    std::vector<std::uint32_t> taken;
    {
        JournaledPageFile pages(path);
        const std::uint32_t end = pages.pageCount();
        for (std::uint32_t page : UsageMapEditor(pages, FreePageMap::mapPointer).pages())
            if (page < end)
                freeInside.push_back(page);
        ASSERT_FALSE(freeInside.empty());
        for (std::size_t i = 0; i < freeInside.size() + 2; ++i)
            taken.push_back(pages.allocate());
        EXPECT_EQ(std::vector<std::uint32_t>(taken.begin(), taken.end() - 2), freeInside);
        EXPECT_EQ(pages.pageCount(), end + 2);
        pages.commit();
    }
    EXPECT_TRUE(checks(path));
    EXPECT_EQ(allRows(path), rowsBefore);
    {
        JournaledPageFile pages(path);
        for (std::uint32_t page : taken)
            pages.release(page);
        pages.commit();
        UsageMapEditor freeMap(pages, FreePageMap::mapPointer);
        for (std::uint32_t page : taken)
            EXPECT_TRUE(freeMap.contains(page)) << page;
    }
    EXPECT_TRUE(checks(path));
    EXPECT_EQ(allRows(path), rowsBefore);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, JournaledPageFileAccessMade,
                         ::testing::Values("test2V2000.mdb", "indexTestV2000.mdb", "indexTestV2010.accdb"),
                         [](const auto &info) { return std::string(info.param).substr(0, std::string(info.param).find('.')); });

TableSpec blobTable(const std::string &name)
{
    return TableSpec{name, {{"Id", ColumnType::Long}, {"Blob", ColumnType::Ole}}, {}};
}

// Each row's value fills most of a page of its own, so rows count pages.
void fillPages(Writer &writer, const std::string &table, int rows)
{
    for (int row = 0; row < rows; ++row)
        writer.insert(table, {std::int64_t{row}, Binary(3000, static_cast<std::uint8_t>(row))});
}

std::vector<std::uint32_t> listedInside(const std::filesystem::path &path, std::uint32_t from)
{
    JournaledPageFile pages(path);
    UsageMapEditor freeMap(pages, FreePageMap::mapPointer);
    EXPECT_TRUE(freeMap.isInline());
    EXPECT_TRUE(freeMap.reaches(pages.pageCount() - 1)) << "the free-page map does not cover the file";
    std::vector<std::uint32_t> listed;
    for (auto page = freeMap.firstFrom(from); page && *page < pages.pageCount(); page = freeMap.firstFrom(*page + 1))
        listed.push_back(*page);
    return listed;
}

// A file of several megabytes: its free-page map grows with it (its first row covers 512
// pages), so pages given up far beyond that are listed and taken again, and churn does not
// grow the file; every reader still reads it.
class JournaledPageFileLargeFile : public ::testing::TestWithParam<const char *> {};

TEST_P(JournaledPageFileLargeFile, ReusesPagesFreedFarBeyondTheFirstWindow)
{
    TempFolder folder;
    const auto path = folder.path() / GetParam();
    {
        const auto writer = Writer::create(path);
        writer->createTable(blobTable("Kept"));
        writer->createTable(blobTable("Churned"));
        fillPages(*writer, "Kept", 700);
        fillPages(*writer, "Churned", 300);
        writer->commit();
    }
    const std::uintmax_t grown = std::filesystem::file_size(path);
    ASSERT_GT(grown, 1000 * pageSize);
    EXPECT_TRUE(listedInside(path, 0).empty());
    {
        const auto writer = Writer::open(path);
        writer->dropTable("Churned");
        writer->commit();
    }
    EXPECT_GE(listedInside(path, 700).size(), 300u);
    {
        const auto writer = Writer::open(path);
        writer->createTable(blobTable("Refilled"));
        fillPages(*writer, "Refilled", 300);
        writer->commit();
    }
    EXPECT_EQ(std::filesystem::file_size(path), grown);
    EXPECT_EQ(writetest::readRows(*Database::open(path), "Refilled").size(), 300u);
    writetest::expectEveryReaderAgrees(path, {"Kept", "Refilled"});
}

INSTANTIATE_TEST_SUITE_P(Versions, JournaledPageFileLargeFile, ::testing::Values("large.mdb", "large.accdb"),
                         [](const auto &info) { return std::string(info.param).substr(std::string(info.param).find('.') + 1); });

// A child process changes pages and dies without committing or rolling back, after writing
// early: the journal is hot and the file half changed.
void dieInTheMiddle(const std::filesystem::path &path)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto *pages = new JournaledPageFile(path, tight()); // never destroyed: the process dies
        for (std::uint32_t page = 2; page < 12; ++page)
            stamp(*pages, page, 0xEE);
        for (std::size_t i = 0; i < 2 * WritablePages::heldPages; ++i)
            stamp(*pages, pages->allocate(), 0xEE);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(JournaledPageFile, AJournalLeftByADeadWriterRestoresTheLastCommit)
{
    TempFolder folder;
    const auto path = newDatabase(folder);
    const std::vector<std::uint8_t> original = readBytes(path);
    dieInTheMiddle(path);
    ASSERT_NE(readBytes(path), original);
    ASSERT_TRUE(std::filesystem::exists(RollbackJournal::pathFor(path)));
    EXPECT_TRUE(JournaledPageFile::recover(path));
    EXPECT_EQ(readBytes(path), original);
    EXPECT_FALSE(std::filesystem::exists(RollbackJournal::pathFor(path)));
    EXPECT_FALSE(JournaledPageFile::recover(path));

    dieInTheMiddle(path);
    { JournaledPageFile reopened(path); } // opening restores too
    EXPECT_EQ(readBytes(path), original);
    EXPECT_TRUE(checks(path));
}

// A commit that fails half way (here: the file may not grow) leaves pages of the transaction in
// the file; rolling back must take them out again.
TEST(JournaledPageFile, ACommitThatFailsHalfWayIsRolledBack)
{
    TempFolder folder;
    const auto path = newDatabase(folder);
    const std::vector<std::uint8_t> original = readBytes(path);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{original.size() + 2 * pageSize, original.size() + 2 * pageSize};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            JournaledPageFile pages(path);
            for (std::uint32_t page = 2; page < 6; ++page)
                stamp(pages, page, 0x99);
            for (int i = 0; i < 10; ++i)
                stamp(pages, pages.allocate(), 0x99);
            try {
                pages.commit();
                _exit(2);
            } catch (const Error &) {
            }
            pages.rollback();
            _exit(readBytes(path) == original ? 0 : 1);
        } catch (...) {
            _exit(3);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the file kept changes, 2: the commit did not fail, 3: other error";
    EXPECT_TRUE(readBytes(path) == original);
    EXPECT_TRUE(checks(path));
}

struct ColdJournal {
    const char *name;
    std::vector<std::uint8_t> bytes;
};

class JournaledPageFileColdJournal : public ::testing::TestWithParam<ColdJournal> {};

TEST_P(JournaledPageFileColdJournal, IsIgnoredAndRemoved)
{
    TempFolder folder;
    const auto path = newDatabase(folder);
    const std::vector<std::uint8_t> original = readBytes(path);
    folder.write(RollbackJournal::pathFor(path).filename().string(), GetParam().bytes);
    EXPECT_FALSE(JournaledPageFile::recover(path));
    EXPECT_EQ(readBytes(path), original);
    EXPECT_FALSE(std::filesystem::exists(RollbackJournal::pathFor(path)));
}

std::vector<std::uint8_t> tornHeader()
{
    std::vector<std::uint8_t> bytes = {'Q', 'M', 'J', 'R', 'N', 'L', 0x01, 0x00};
    bytes.resize(32 + 8 + pageSize, 0x11); // a header whose checksum does not match
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Cases, JournaledPageFileColdJournal,
    ::testing::Values(ColdJournal{"empty", {}}, ColdJournal{"foreign", std::vector<std::uint8_t>(5000, 0x42)},
                      ColdJournal{"tornHeader", tornHeader()}),
    [](const auto &info) { return std::string(info.param.name); });

// The last record of a journal torn by the crash (its page was never overwritten) is not
// played back; the records before it are.
TEST(JournaledPageFile, PlaybackStopsAtATornRecord)
{
    TempFolder folder;
    const auto path = newDatabase(folder);
    const std::vector<std::uint8_t> original = readBytes(path);
    dieInTheMiddle(path);
    const auto journal = RollbackJournal::pathFor(path);
    std::vector<std::uint8_t> bytes = readBytes(journal);
    const std::size_t record = 8 + pageSize;
    ASSERT_GE(bytes.size(), 32 + 2 * record);
    const std::size_t last = bytes.size() - record;
    const std::uint32_t tornPage = bytes[last] | bytes[last + 1] << 8;
    bytes[last + 8 + 200] ^= 0xFF;
    std::vector<std::uint8_t> damaged = readBytes(path);
    folder.write(journal.filename().string(), bytes);
    EXPECT_TRUE(JournaledPageFile::recover(path));
    const std::vector<std::uint8_t> restored = readBytes(path);
    ASSERT_EQ(restored.size(), original.size());
    for (std::size_t page = 0; page < original.size() / pageSize; ++page) {
        const auto at = static_cast<std::ptrdiff_t>(page * pageSize);
        const auto &expected = page == tornPage ? damaged : original;
        EXPECT_TRUE(std::equal(restored.begin() + at, restored.begin() + at + pageSize, expected.begin() + at))
            << "page " << page;
    }
}

TEST(JournaledPageFile, ASecondWriterIsToldTheDatabaseIsInUse)
{
    TempFolder folder;
    const auto path = newDatabase(folder);
    auto first = std::make_unique<JournaledPageFile>(path);
    try {
        JournaledPageFile second(path);
        ADD_FAILURE() << "a second writer was allowed";
    } catch (const Error &error) {
        EXPECT_NE(std::string(error.what()).find("in use by another writer"), std::string::npos) << error.what();
    }
    stamp(*first, first->allocate(), 1);
    first->commit(); // the refused writer changed nothing of the first
    first.reset();
    EXPECT_NO_THROW(JournaledPageFile{path});
}

TEST(JournaledPageFile, OpensUnderALockTheCallerHolds)
{
    TempFolder folder;
    const auto path = newDatabase(folder);
    JournaledPageFile pages(path, std::make_unique<WriterLock>(path, FileVersion::Jet4));
    EXPECT_TRUE(WriterLock::heldElsewhere(path, FileVersion::Jet4));
    EXPECT_THROW(JournaledPageFile{path}, Error);
    stamp(pages, pages.allocate(), 1);
    pages.commit();
}

TEST(JournaledPageFile, RefusesFilesItWouldDamage)
{
    ACCESSDB_REQUIRE_FIXTURES();
    TempFolder folder;
    const auto path = newDatabase(folder);
    MemoryPages encrypted(*Format::forVersionByte(0x01), readBytes(path));
    (*encrypted.modify(0))[0x3E] = 0x5A; // a Jet database key: RC4-encrypted pages
    const auto encryptedPath = folder.write("encrypted.mdb", encrypted.fileBytes());
    const auto jet3 = folder.write("old.mdb", readBytes(fixtures::file("testV1997.mdb")));
    for (const auto &[file, reason] : {std::pair{encryptedPath, "encrypted"}, std::pair{jet3, "Access 97"}}) {
        try {
            JournaledPageFile pages(file);
            ADD_FAILURE() << file << " was opened";
        } catch (const Error &error) {
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
        }
    }
}

} // namespace
