// Files damaged as a bad disk or another program damages them: the writer refuses to make the
// damage worse and leaves the file as it was, and the checker names the fault.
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

#include <filesystem>
#include <string>

using namespace accessdb;

namespace {

TableSpec peopleTable()
{
    return {"People", {{"Id", ColumnType::Long}, {"Name", ColumnType::Text, 100}, {"Notes", ColumnType::Memo}},
            {{"PrimaryKey", {"Id"}, {}, true, true}}};
}

// The name is padded with 60 x's so that 400 rows fill several data pages. Every tenth person
// carries a 3000-character memo; the others leave it null.
std::vector<Value> person(int id)
{
    return {std::int32_t(id), "person " + std::to_string(id) + std::string(60, 'x'),
            id % 10 == 0 ? Value{std::string(3000, char('a' + id % 26))} : Value{}};
}

// A database with several data and index pages, committed.
std::filesystem::path peopleDatabase(const TempFolder &folder, const std::string &name, int rows)
{
    const auto file = folder.path() / name;
    const auto writer = Writer::create(file);
    writer->createTable(peopleTable());
    for (int id = 1; id <= rows; ++id)
        writer->insert("People", person(id));
    writer->commit();
    return file;
}

// Joins each problem, its table in brackets and then its message, one per line for failure output.
std::string describe(const CheckReport &report)
{
    std::string text;
    for (const CheckProblem &p : report.problems)
        text += "[" + p.table + "] " + p.message + "\n";
    return text;
}

TEST(WriteDamagedFile, APageInUseThatTheFreeMapListsIsNeverReused)
{
    TempFolder folder;
    const auto original = peopleDatabase(folder, "people.mdb", 400);
    const auto table = Database::open(original)->tableDef("People");
    // Runs once to take the id of the first row the cursor yields; its page is a data page of the
    // table.
    const RowId firstRow = [&] {
        Cursor rows = Database::open(original)->cursor("People");
        rows.next();
        return rows.rowId();
    }();
    const struct {
        const char *what;
        std::uint32_t page;
    } cases[] = {
        {"the header", 0},
        {"the catalog's definition", 2},
        {"the table's definition", table->firstPage},
        {"a data page of the table", firstRow.page},
        {"the root of its primary key", table->realIndexes.at(0).rootPage},
    };
    // Each case starts from a fresh copy of the undamaged file, so one case's damage never carries
    // into the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = folder.path() / "damaged.mdb";
        std::filesystem::copy_file(original, file, std::filesystem::copy_options::overwrite_existing);
        {
            JournaledPageFile pages(file);
            // Lists the page in the free-page map while it is still in use, then commits, leaving
            // the file as a bad write would.
            UsageMapEditor(pages, FreePageMap::mapPointer).add(c.page);
            pages.commit();
        }
        const CheckReport report = Checker(*Database::open(file)).run();
        EXPECT_FALSE(report.ok()) << "the damage passed the check";
        const auto damaged = readBytes(file);

        // Adding 400 rows needs new pages, so the writer must consult the free-page map. Whether
        // it refuses on open, insert or commit, the Error must say the file is damaged.
        try {
            const auto writer = Writer::open(file);
            for (int id = 1001; id <= 1400; ++id)
                writer->insert("People", person(id));
            writer->commit();
            ADD_FAILURE() << "the writer wrote into the damaged file";
        } catch (const Error &error) {
            EXPECT_NE(std::string(error.what()).find("the file is damaged"), std::string::npos) << error.what();
        }
        // Nothing the refused writer did may reach the file, and all 400 rows must still read
        // back.
        EXPECT_TRUE(readBytes(file) == damaged) << "the refused writer changed the file";
        EXPECT_EQ(writetest::readRows(*Database::open(file), "People").size(), 400u);
    }
}

TEST(WriteDamagedFile, APageFreedWithoutClearingItIsReused)
{
    // Access frees a page without clearing it, and the page may linger in its table's map: its
    // rows are all deleted, and the free-page map lists it. Such a page is free to take.
    TempFolder folder;
    const auto file = peopleDatabase(folder, "people.mdb", 400);
    std::uint32_t freed = 0;
    std::size_t rowsOnIt = 0;
    // Takes the page of the first row and counts the rows on it, to know how many rows the damage
    // removes.
    for (Cursor rows = Database::open(file)->cursor("People"); rows.next();) {
        if (freed == 0)
            freed = rows.rowId().page;
        rowsOnIt += rows.rowId().page == freed ? 1 : 0;
    }
    {
        JournaledPageFile pages(file);
        const MutablePage page = pages.modify(freed);
        const std::size_t count = pages.format().dataRowCountOffset;
        // The row count sits at dataRowCountOffset and the two-byte row offsets start two bytes
        // later. Slot s therefore has its second offset byte at count + 3 + 2s.
        for (std::size_t slot = 0; slot < (*page)[count]; ++slot)
            (*page)[count + 2 + 2 * slot + 1] |= 0x80; // the deleted flag of the row's offset
        // Lists the page as free and takes it out of the table's own map.
        UsageMapEditor(pages, FreePageMap::mapPointer).add(freed);
        UsageMapEditor(pages, Database::open(file)->tableDef("People")->freeMapPointer).remove(freed);
        pages.commit();
    }
    {
        const auto writer = Writer::open(file);
        for (int id = 1001; id <= 1300; ++id)
            writer->insert("People", person(id));
        writer->commit();
    }
    const auto db = Database::open(file);
    // The rows on the freed page are now deleted, and the 300 new rows are added.
    EXPECT_EQ(writetest::readRows(*db, "People").size(), 400 - rowsOnIt + 300);
    bool reused = false;
    for (Cursor rows = db->cursor("People"); rows.next();)
        reused = reused || rows.rowId().page == freed;
    // At least one new row must land on the freed page, showing the writer took it.
    EXPECT_TRUE(reused);
}

// Stores value low byte first, four bytes from at.
void putU32(std::vector<std::uint8_t> &page, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        page[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(WriteDamagedFile, AnIndexOverAColumnOfAnUnknownTypeIsNotVerifiedButNoFault)
{
    // Access makes columns this engine does not know (new complex kinds); an index over one is
    // a note of the check, not a fault.
    TempFolder folder;
    const auto file = folder.path() / "unknown.accdb";
    {
        const auto writer = Writer::create(file);
        writer->createTable({"Things", {{"Id", ColumnType::Long}, {"Kind", ColumnType::Long}}, {{"ByKind", {"Kind"}, {}, false, false}}});
        for (int id = 1; id <= 5; ++id)
            writer->insert("Things", {std::int32_t(id), std::int32_t(id % 2)});
        writer->commit();
    }
    {
        JournaledPageFile pages(file);
        const Format &format = pages.format();
        const std::uint32_t definition = Database::open(file)->tableDef("Things")->firstPage;
        const MutablePage page = pages.modify(definition);
        const ByteView view(page->data(), page->size());
        std::size_t patched = 0;
        // Scans every offset of the definition page for a column entry whose first byte is 0x04,
        // with column number 1 and length 4, the pattern expected for Kind. Exactly one match is
        // required, so a stray match fails the test instead of patching other bytes.
        for (std::size_t at = 0; at + format.columnEntrySize <= page->size(); ++at)
            if (view.u8(at) == 0x04 && view.u16(at + format.columnNumberOffset) == 1 && view.u16(at + format.columnLengthOffset) == 4) {
                (*page)[at] = 0x30; // a type code no version of Access documents
                ++patched;
            }
        ASSERT_EQ(patched, 1u);
        pages.commit();
    }
    const CheckReport report = Checker(*Database::open(file)).run();
    // The unknown type must not fail the report, yet exactly one note must say the index is not
    // verified.
    EXPECT_TRUE(report.ok()) << describe(report);
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(report.notes[0].message.find("not verified"), std::string::npos) << report.notes[0].message;
}

TEST(WriteDamagedFile, AReferenceMapWithUnusedSlotsAsAccessLeavesThemIsReadAndWritten)
{
    // Access writes the free-page map in reference form with the slots it does not use holding
    // a negative number (0xFFFFFF80), not 0: they name no bitmap page.
    TempFolder folder;
    const auto file = peopleDatabase(folder, "people.mdb", 100);
    {
        JournaledPageFile pages(file);
        // Reads the free pages before the map is rewritten in reference form.
        const std::vector<std::uint32_t> free = UsageMapEditor(pages, FreePageMap::mapPointer).pages();
        const std::uint32_t bitmap = pages.allocate();
        const MutablePage bitmapPage = pages.modify(bitmap);
        (*bitmapPage)[0] = 0x05;
        (*bitmapPage)[1] = 0x01;
        // Sets bit page % 8 of byte 4 + page / 8 for each free page, so page 19 sets bit 3 of byte
        // 6. The new bitmap page is left out, since it is now in use.
        for (std::uint32_t page : free)
            if (page != bitmap)
                (*bitmapPage)[4 + page / 8] |= static_cast<std::uint8_t>(1u << (page % 8));
        const MutablePage mapPage = pages.modify(1);
        const RowSlot slot = rowSlot(pages.format(), PageFile::view(mapPage), 0);
        // The row's offset in the page, taken from its bytes. The rewrite keeps the row's size and
        // stops when fewer than four bytes remain.
        const std::size_t at = static_cast<std::size_t>(slot.bytes.data() - mapPage->data());
        const std::size_t size = slot.bytes.size();
        (*mapPage)[at] = 0x01;
        putU32(*mapPage, at + 1, bitmap);
        for (std::size_t slotAt = at + 5; slotAt + 4 <= at + size; slotAt += 4)
            putU32(*mapPage, slotAt, 0xFFFFFF80u);
        pages.commit();
    }
    const CheckReport before = Checker(*Database::open(file)).run();
    EXPECT_TRUE(before.ok()) << describe(before);
    {
        const auto writer = Writer::open(file);
        std::vector<RowId> ids = writetest::writerRows(*writer, "People").ids;
        ids.resize(50);
        writer->erase("People", ids);
        for (int id = 1001; id <= 1300; ++id)
            writer->insert("People", person(id));
        writer->commit();
    }
    // Of the 100 rows, 50 are erased and 300 added, leaving 350.
    EXPECT_EQ(writetest::readRows(*Database::open(file), "People").size(), 350u);
    writetest::expectEveryReaderAgrees(file, {"People"});
}

TEST(WriteDamagedFile, ALongValueChainThatLoopsOrFallsShortIsAFault)
{
    constexpr std::uint32_t length = 10000; // three parts on long-value pages
    const struct {
        const char *what;
        bool loop;
    } cases[] = {{"a chain whose last part leads back to its first", true},
                 {"a recorded length of 16 MB that the chain cannot hold", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const auto file = folder.path() / "memo.mdb";
        {
            const auto writer = Writer::create(file);
            writer->createTable({"Docs", {{"Id", ColumnType::Long}, {"Body", ColumnType::Ole}}, {}});
            writer->insert("Docs", {std::int32_t(1), Binary(length, 0x42)});
            writer->commit();
        }
        const RowId row = [&] {
            Cursor rows = Database::open(file)->cursor("Docs");
            rows.next();
            return rows.rowId();
        }();
        {
            JournaledPageFile pages(file);
            // longValueField gives the page and offset of the row's long-value field. Bytes 4 to 7
            // of that field hold the pointer to the first part.
            const auto [fieldPage, at] = writetest::longValueField(pages, row, length);
            const std::uint32_t first = PageFile::view(pages.page(fieldPage)).u32(at + 4);
            if (c.loop) {
                std::uint32_t last = first;
                // Follows the chain: each part's first four bytes point to the next part, and 0
                // ends it. last is left at the final part.
                for (std::uint32_t next = first; next != 0;) {
                    last = next;
                    const PageData part = pages.page(RowId::fromPointer(next).page);
                    next = rowSlot(pages.format(), PageFile::view(part), RowId::fromPointer(next).row).bytes.u32(0);
                }
                const RowId lastId = RowId::fromPointer(last);
                const MutablePage part = pages.modify(lastId.page);
                const RowSlot slot = rowSlot(pages.format(), PageFile::view(part), lastId.row);
                // The final part now points back to the first, closing a loop.
                putU32(*part, static_cast<std::size_t>(slot.bytes.data() - part->data()), first);
            }
            // In both cases the field's first four bytes now record 16 << 20, which is 16 MB and
            // far more than the three parts hold.
            putU32(*pages.modify(fieldPage), at, 16u << 20);
            pages.commit();
        }
        const auto db = Database::open(file);
        const CheckReport report = Checker(*db).run();
        EXPECT_FALSE(report.ok()) << "the damage passed the check";
        Cursor rows = db->cursor("Docs");
        // Reading every value must end in an Error, rather than follow the loop forever or read
        // past the chain.
        EXPECT_THROW(
            {
                while (rows.next())
                    rows.values();
            },
            Error);
        // The writer does not follow the chain round either when it frees the value.
        const auto writer = Writer::open(file);
        EXPECT_THROW(writer->erase("Docs", {row}), Error);
    }
}

} // namespace
