// Usage map edits: the editor and the reader's UsageMap agree with a model of the listed pages
// through window moves, growing rows, conversion to a reference map and rollback.
#include "TempFile.h"

#include "storage/MemoryPages.h"
#include "storage/UsageMapEditor.h"
#include "write/DataPageWriter.h"

#include <accessdb/DatabaseCreator.h>
#include <accessdb/UsageMap.h>

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace accessdb;

namespace {

const Format &jet4() { return *Format::forVersionByte(0x01); }

// Builds a new database file with createDatabase in a temporary folder and loads its bytes into a
// MemoryPages under the jet4 format. Every later edit then happens in memory, and the folder may
// go away when the function returns.
std::shared_ptr<MemoryPages> newDatabase()
{
    TempFolder folder;
    const auto path = folder.path() / "new.mdb";
    createDatabase(path);
    return std::make_shared<MemoryPages>(jet4(), readBytes(path));
}

// A fresh data page holding one inline map row of the given size, starting at page start.
std::uint32_t addMapRow(MemoryPages &pages, std::size_t size, std::uint32_t start)
{
    const std::uint32_t number = pages.allocate();
    const MutablePage page = pages.modify(number);
    DataPageWriter::initPage(*page, 0);
    std::vector<std::uint8_t> row(size, 0);
    // Bytes 1 to 4 hold start, low byte first. Byte 0 stays 0 and the last size - 5 bytes form an
    // all-clear bitmap, so a 13-byte row lists nothing yet and covers 8 x 8 = 64 pages from start.
    for (int i = 0; i < 4; ++i)
        row[1 + i] = static_cast<std::uint8_t>(start >> (8 * i));
    std::uint16_t slot = 0;
    EXPECT_TRUE(DataPageWriter::tryAppend(*page, row, slot));
    // The row pointer is the page number shifted up 8 bits with the slot in the low byte, so page
    // 7, slot 0 gives 0x700. The tests recover the page with pointer >> 8.
    return number << 8 | slot;
}

// Lists pages through a fresh UsageMap reader rather than the editor, so a test sees what a reader
// finds in the page bytes. next() yields pages until it returns empty.
std::vector<std::uint32_t> readerPages(const std::shared_ptr<MemoryPages> &pages, std::uint32_t pointer)
{
    UsageMap map(pages, pointer);
    std::vector<std::uint32_t> listed;
    while (const auto page = map.next())
        listed.push_back(*page);
    return listed;
}

TEST(UsageMapEditor, AgreesWithAModelThroughMovesAndConversion)
{
    const auto pages = newDatabase();
    const std::uint32_t pointer = addMapRow(*pages, 69, 0); // 512 pages inline, 17 bitmap slots
    UsageMapEditor editor(*pages, pointer);
    std::set<std::uint32_t> model;
    std::mt19937 random(7);
    // Near pages span 100 to 999, wider than the 512 the inline bitmap covers, so the window has
    // to move. Steps 499, 999 and so on, eight in all, pick a page from 40000 to 239999.
    for (int step = 0; step < 4000; ++step) {
        // Mostly near pages, so the inline window moves; now and then far ones that force a
        // reference map.
        const std::uint32_t page = step % 500 == 499 ? 40000 + random() % 200000 : 100 + random() % 900;
        // About one step in three removes a page, often one that is not listed. The model's erase
        // then does nothing, and the editor must do nothing too.
        if (random() % 3 == 0) {
            editor.remove(page);
            model.erase(page);
        } else {
            editor.add(page);
            model.insert(page);
        }
        ASSERT_EQ(editor.contains(page), model.contains(page));
        // Full listings are compared only on steps 0, 97, 194 and so on, from both the editor and
        // a fresh reader. They must be sorted, since std::set iterates in ascending order.
        if (step % 97 == 0) {
            const std::vector<std::uint32_t> expected(model.begin(), model.end());
            ASSERT_EQ(editor.pages(), expected) << "step " << step;
            ASSERT_EQ(readerPages(pages, pointer), expected) << "step " << step;
        }
    }
    EXPECT_FALSE(editor.isInline());
}

struct WindowCase {
    const char *name;
    std::vector<std::uint32_t> before; // listed in an 8-byte (64 page) map starting at 100
    std::uint32_t added;
    bool staysInline;
};

class UsageMapWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(UsageMapWindow, MovesTheWindowOnlyWhenNoPageIsLost)
{
    const auto pages = newDatabase();
    const std::uint32_t pointer = addMapRow(*pages, 13, 100);
    UsageMapEditor editor(*pages, pointer);
    for (std::uint32_t page : GetParam().before)
        editor.add(page);
    editor.add(GetParam().added);
    // A map that cannot move without losing a page must become a reference map instead, and the
    // reader still lists every page.
    EXPECT_EQ(editor.isInline(), GetParam().staysInline);
    std::set<std::uint32_t> expected(GetParam().before.begin(), GetParam().before.end());
    expected.insert(GetParam().added);
    EXPECT_EQ(readerPages(pages, pointer), std::vector<std::uint32_t>(expected.begin(), expected.end()));
}

// The window holds first to first + 63. afterFits moves it to 120..183 and belowFits to 90..153.
// afterTooFar would need 120..184 and belowTooFar 99..163, 65 pages each, so the map converts. An
// empty map may move anywhere, even to 5000.
INSTANTIATE_TEST_SUITE_P(Cases, UsageMapWindow,
    ::testing::Values(WindowCase{"inside", {100, 163}, 130, true},
                      WindowCase{"emptyMapFar", {}, 5000, true},
                      WindowCase{"afterFits", {120, 150}, 183, true},
                      WindowCase{"belowFitsExactly", {150, 163}, 100, true},
                      WindowCase{"belowFits", {110, 140}, 90, true},
                      WindowCase{"afterTooFar", {120}, 184, false},
                      WindowCase{"belowTooFar", {163}, 99, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UsageMapEditor, ReachesWhatItCanListAsItStandsAndAReferenceMapHasALimit)
{
    const auto pages = newDatabase();
    const std::uint32_t pointer = addMapRow(*pages, 9, 0); // 32 pages inline, 2 bitmap slots
    UsageMapEditor editor(*pages, pointer);
    editor.add(3);
    // Page 40 lies past the 32 pages the row covers. reaches answers for the map as it stands,
    // without converting it.
    EXPECT_FALSE(editor.reaches(40));
    EXPECT_TRUE(editor.reaches(31));

    editor.add(2 * editor.pagesPerBitmap() - 1); // the last page two bitmap slots reach
    EXPECT_FALSE(editor.isInline());
    EXPECT_TRUE(editor.reaches(2 * editor.pagesPerBitmap() - 1));
    EXPECT_FALSE(editor.reaches(2 * editor.pagesPerBitmap()));
    // Past the last page its slots reach, a reference map refuses a page with an Error; the
    // listing checked below shows nothing was dropped.
    EXPECT_THROW(editor.add(2 * editor.pagesPerBitmap()), Error);
    EXPECT_FALSE(editor.extendInline(2 * editor.pagesPerBitmap(), 0)); // a reference map keeps its kind
    editor.remove(2 * editor.pagesPerBitmap()); // out of reach: nothing to remove
    EXPECT_EQ(editor.pages(), (std::vector<std::uint32_t>{3, 2 * editor.pagesPerBitmap() - 1}));
}

struct ExtendCase {
    const char *name;
    std::uint32_t start;  // of an 8-byte (64 page) map holding pages start + 1 and start + 60
    std::uint32_t page;
    std::uint32_t listFrom;
    bool crowded;         // the map's page has only a few bytes free
    bool reached;
    std::size_t bitmapBytes;             // after
    std::uint32_t listedFrom, listedTo;  // newly listed: [listedFrom, listedTo)
};

class UsageMapExtend : public ::testing::TestWithParam<ExtendCase> {};

TEST_P(UsageMapExtend, GrowsTheRowKeepingItsStartAndListsOnlyFromListFrom)
{
    const ExtendCase &c = GetParam();
    const auto pages = newDatabase();
    const std::uint32_t pointer = addMapRow(*pages, 13, c.start);
    const std::uint32_t mapPage = pointer >> 8;
    // The neighbour row sits after the map row on the same page, so growing the map must move it.
    // On a crowded page the neighbour is sized from freeSpace; otherwise it is 40 bytes.
    const std::vector<std::uint8_t> neighbour(c.crowded ? DataPageWriter::freeSpace(*pages->page(mapPage)) - 2 - 16 : 40, 0xAB);
    std::uint16_t slot = 0;
    ASSERT_TRUE(DataPageWriter::tryAppend(*pages->modify(mapPage), neighbour, slot));
    UsageMapEditor editor(*pages, pointer);
    editor.add(c.start + 1);
    editor.add(c.start + 60);

    // Judging by the cases, extendInline grows the bitmap until it reaches page and lists the
    // newly covered pages from listFrom on. It returns whether page ends up reached.
    EXPECT_EQ(editor.extendInline(c.page, c.listFrom), c.reached);
    EXPECT_TRUE(editor.isInline());
    EXPECT_EQ(editor.reaches(c.page), c.reached);
    std::vector<std::uint32_t> expected{c.start + 1, c.start + 60};
    for (std::uint32_t page = c.listedFrom; page < c.listedTo; ++page)
        expected.push_back(page);
    EXPECT_EQ(editor.pages(), expected);
    EXPECT_EQ(readerPages(pages, pointer), expected);

    const ByteView view = PageFile::view(pages->page(mapPage));
    const RowSlot map = rowSlot(jet4(), view, 0);
    EXPECT_EQ(map.bytes.size(), 5 + c.bitmapBytes);
    EXPECT_EQ(map.bytes.u32(1), c.start);
    const RowSlot moved = rowSlot(jet4(), view, slot);
    EXPECT_EQ(std::vector<std::uint8_t>(moved.bytes.data(), moved.bytes.data() + moved.bytes.size()), neighbour);
}

// justPast grows 96..159 to 32 bytes, covering 96..351, and lists 200 to 351. farPast grows to 640
// bytes, covering 0..5119. listFromInsideTheOldWindow lists only 64 to 255, not old pages from 10.
// belowTheStart fails because the start never moves down.
INSTANTIATE_TEST_SUITE_P(Cases, UsageMapExtend,
    ::testing::Values(ExtendCase{"inside", 100, 163, 0, false, true, 8, 0, 0},
                      ExtendCase{"justPast", 96, 160, 200, false, true, 32, 200, 352},
                      ExtendCase{"farPast", 0, 5000, 4000, false, true, 640, 4000, 5120},
                      ExtendCase{"listFromInsideTheOldWindow", 0, 70, 10, false, true, 32, 64, 256},
                      ExtendCase{"listFromPastTheNewWindow", 0, 70, 900, false, true, 32, 0, 0},
                      ExtendCase{"belowTheStart", 100, 50, 0, false, false, 8, 0, 0},
                      ExtendCase{"noRoomOnThePage", 0, 70, 0, true, false, 8, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UsageMapEditor, RollingBackAConversionRestoresTheInlineMap)
{
    const auto pages = newDatabase();
    const std::uint32_t pointer = addMapRow(*pages, 13, 0);
    UsageMapEditor editor(*pages, pointer);
    editor.add(5);
    pages->commit();
    const std::vector<std::uint8_t> before = pages->fileBytes();
    const std::size_t savepoint = pages->savepoint();
    editor.add(50000);
    EXPECT_FALSE(editor.isInline());
    pages->rollbackTo(savepoint);
    // After the rollback the editor reports inline again, so its kind follows the pages.
    EXPECT_TRUE(editor.isInline());
    EXPECT_EQ(pages->fileBytes(), before);
    EXPECT_EQ(readerPages(pages, pointer), std::vector<std::uint32_t>{5});
}

} // namespace
