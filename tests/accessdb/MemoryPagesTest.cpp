// Pages in memory: transactions and nested savepoints undo exactly what they should, and the
// bytes handed back open as the database they came from.
#include "PageStoreExercise.h"
#include "TempFile.h"

#include "storage/FreePageMap.h"
#include "storage/MemoryPages.h"
#include "storage/UsageMapEditor.h"

#include <accessdb/Checker.h>
#include <accessdb/Database.h>
#include <accessdb/DatabaseCreator.h>

#include <gtest/gtest.h>

using namespace accessdb;

namespace {

const Format &jet4() { return *Format::forVersionByte(0x01); }

std::vector<std::uint8_t> newDatabaseBytes()
{
    TempFolder folder;
    const auto path = folder.path() / "new.mdb";
    createDatabase(path);
    return readBytes(path);
}

std::vector<std::uint8_t> contentOf(WritablePages &pages, std::uint32_t number)
{
    const PageData page = pages.page(number);
    return *page;
}

using pagestore::stamp;

TEST(MemoryPages, HandsBackTheBytesItWasGivenAndTheyOpen)
{
    const std::vector<std::uint8_t> bytes = newDatabaseBytes();
    MemoryPages pages(jet4(), bytes);
    EXPECT_EQ(pages.pageCount(), bytes.size() / jet4().pageSize);
    EXPECT_EQ(pages.fileBytes(), bytes);
    const auto database = Database::openBytes(pages.fileBytes(), "memory");
    EXPECT_TRUE(Checker(*database).run().ok());
}

TEST(MemoryPages, PageZeroIsUnmaskedForReadingAndMaskedInTheBytes)
{
    const std::vector<std::uint8_t> bytes = newDatabaseBytes();
    MemoryPages pages(jet4(), bytes);
    // The masked region starts at 0x18; unmasked it differs from what is on disk.
    const auto header = contentOf(pages, 0);
    EXPECT_FALSE(std::equal(header.begin() + 0x18, header.begin() + 0x40, bytes.begin() + 0x18));
    pages.modify(0);
    pages.commit();
    EXPECT_EQ(pages.fileBytes(), bytes);
}

TEST(MemoryPages, RollbackRestoresChangedPagesAndDropsAppendedOnes)
{
    const std::vector<std::uint8_t> bytes = newDatabaseBytes();
    MemoryPages pages(jet4(), bytes);
    stamp(pages, 1, 7);
    stamp(pages, 2, 7);
    const std::uint32_t added = pages.allocate();
    EXPECT_EQ(added, bytes.size() / jet4().pageSize);
    stamp(pages, added, 7);
    EXPECT_EQ(contentOf(pages, 2)[100], 7);
    pages.rollback();
    EXPECT_EQ(pages.fileBytes(), bytes);

    stamp(pages, 2, 9);
    pages.commit();
    stamp(pages, 2, 10);
    pages.rollback();
    EXPECT_EQ(contentOf(pages, 2)[100], 9);
}

// Access lists the pages beyond the end of a new file as free: an appended page must leave
// the map, a released page must join it, and the next allocation must take it back.
TEST(MemoryPages, PagesComeFromAndGoBackToTheFreePageMap)
{
    const std::vector<std::uint8_t> bytes = newDatabaseBytes();
    MemoryPages pages(jet4(), bytes);
    UsageMapEditor freeMap(pages, FreePageMap::mapPointer);
    const std::uint32_t end = pages.pageCount();
    ASSERT_TRUE(freeMap.contains(end));
    const std::uint32_t first = pages.allocate();
    const std::uint32_t second = pages.allocate();
    EXPECT_EQ(first, end);
    EXPECT_EQ(second, end + 1);
    EXPECT_FALSE(freeMap.contains(first));
    EXPECT_FALSE(freeMap.contains(second));
    stamp(pages, first, 5);
    pages.commit();

    pages.release(first);
    EXPECT_TRUE(freeMap.contains(first));
    EXPECT_EQ(contentOf(pages, first), std::vector<std::uint8_t>(pages.pageSize(), 0));
    EXPECT_TRUE(Checker(*Database::openBytes(pages.fileBytes(), "memory")).run().ok());
    stamp(pages, pages.allocate(), 6); // takes the released page back
    EXPECT_EQ(pages.pageCount(), end + 2);
    EXPECT_EQ(contentOf(pages, first)[100], 6);
    EXPECT_FALSE(freeMap.contains(first));

    pages.rollback();
    EXPECT_EQ(contentOf(pages, first)[100], 5);
    EXPECT_FALSE(freeMap.contains(first));
    for (std::uint32_t wrong : {0u, 1u, pages.pageCount()})
        EXPECT_THROW(pages.release(wrong), Error) << wrong;
}

// The map's first row covers 512 pages: as the file grows past that the row grows with it, so
// pages appended stay listed as taken and pages freed anywhere come back; a rollback takes the
// longer row back with the pages.
TEST(MemoryPages, TheFreePageMapGrowsWithTheFileAndShrinksOnRollback)
{
    MemoryPages pages(jet4(), newDatabaseBytes());
    UsageMapEditor freeMap(pages, FreePageMap::mapPointer);
    while (pages.pageCount() < 2000) {
        const std::uint32_t added = pages.allocate();
        stamp(pages, added, 3);
        ASSERT_FALSE(freeMap.contains(added)) << added;
    }
    EXPECT_TRUE(freeMap.contains(pages.pageCount())); // past the end, as Access lists it
    pages.commit();
    const std::vector<std::uint8_t> committed = pages.fileBytes();

    const std::vector<std::uint32_t> freed{600, 1500, 1999};
    for (std::uint32_t page : freed)
        pages.release(page);
    EXPECT_TRUE(Checker(*Database::openBytes(pages.fileBytes(), "memory")).run().ok());
    std::vector<std::uint32_t> taken;
    for (std::size_t i = 0; i < freed.size(); ++i)
        taken.push_back(pages.allocate());
    EXPECT_EQ(taken, freed);
    EXPECT_EQ(pages.pageCount(), 2000u);

    const std::vector<std::uint8_t> beforeGrowth = pages.fileBytes();
    const std::size_t savepoint = pages.savepoint();
    for (int i = 0; i < 600; ++i)
        pages.allocate();
    EXPECT_TRUE(freeMap.reaches(pages.pageCount() - 1));
    pages.rollbackTo(savepoint);
    EXPECT_EQ(pages.fileBytes(), beforeGrowth);
    EXPECT_FALSE(freeMap.reaches(2600));
    pages.rollback();
    EXPECT_EQ(pages.fileBytes(), committed);
}

TEST(MemoryPages, AReadPageOutOfRangeIsAnError)
{
    MemoryPages pages(jet4(), newDatabaseBytes());
    EXPECT_THROW(pages.page(pages.pageCount()), Error);
    EXPECT_THROW(pages.modify(pages.pageCount()), Error);
}

TEST(MemoryPages, TransactionsAndNestedSavepointsAgreeWithSnapshots)
{
    MemoryPages pages(jet4(), newDatabaseBytes());
    pagestore::exercise(pages, 42, 3000);
}

TEST(MemoryPages, AClosedSavepointCannotBeUsed)
{
    MemoryPages pages(jet4(), newDatabaseBytes());
    const std::size_t outer = pages.savepoint();
    const std::size_t inner = pages.savepoint();
    pages.releaseSavepoint(outer);
    EXPECT_THROW(pages.rollbackTo(inner), Error);
    EXPECT_THROW(pages.rollbackTo(outer), Error);
    const std::size_t next = pages.savepoint();
    pages.commit();
    EXPECT_THROW(pages.releaseSavepoint(next), Error);
}

} // namespace
