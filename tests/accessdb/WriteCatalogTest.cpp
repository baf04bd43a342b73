// The catalog as the writer keeps it: tables listed in MSysObjects as Access lists them, and
// tables dropped with every page they held given back for reuse.
#include "TempFile.h"
#include "WriteTestSupport.h"

#include <accessdb/Checker.h>
#include <accessdb/Database.h>
#include <accessdb/Writer.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace accessdb;

namespace {

constexpr std::uint32_t tablesContainer = 0x0F000001;

TableSpec notesTable(const std::string &name)
{
    TableSpec table;
    table.name = name;
    ColumnSpec id{"Id", ColumnType::Long};
    id.autoNumber = true;
    table.columns = {id, {"Title", ColumnType::Text, 40}, {"Body", ColumnType::Memo}};
    table.indexes = {{"PrimaryKey", {"Id"}, {}, true, true}, {"ByTitle", {"Title"}, {}, false, false}};
    return table;
}

TEST(WriteCatalog, ANewTableIsListedAsAccessListsItsTables)
{
    TempFolder folder;
    const auto path = folder.path() / "catalog.accdb";
    auto writer = Writer::create(path);
    writer->createTable(notesTable("Notes"));
    EXPECT_THROW(writer->createTable(notesTable("NOTES")), Error) << "names are compared as Access compares them";
    EXPECT_THROW(writer->createTable(notesTable("MSysObjects")), Error);
    writer->commit();
    const std::uint32_t page = writer->tableDef("Notes")->firstPage;
    writer.reset();

    const auto db = Database::open(path);
    const CatalogEntry *entry = db->findTable("Notes");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->id, page);
    EXPECT_EQ(entry->parentId, tablesContainer);
    EXPECT_EQ(entry->type, static_cast<std::uint16_t>(ObjectType::Table));
    EXPECT_EQ(entry->flags, 0u);
    EXPECT_TRUE(Checker(*db).run().ok());
}

// Creating and dropping a table of rows, indexes and long values again and again does not make
// the file grow: the pages of a dropped table (its rows', its indexes', its long values' and its
// maps') are reused, and the tables made on them read back alike in every reader.
TEST(WriteCatalog, DroppedTablesGiveTheirPagesBack)
{
    for (const char *extension : {".mdb", ".accdb"}) {
        SCOPED_TRACE(extension);
        TempFolder folder;
        const auto path = folder.path() / (std::string("drop") + extension);
        auto writer = Writer::create(path);
        const std::size_t catalogRows = writetest::readRows(*writer->database(), "MSysObjects").size();
        // Every 25th note has a body of 1 KB to 100 KB, the others one short enough for the row.
        const auto fill = [&] {
            writer->createTable(notesTable("Notes"));
            for (int i = 0; i < 2000; ++i) {
                const std::size_t size = i % 25 == 0 ? 1000 + 1237u * (i / 25) : 20 + i % 40;
                writer->insert("Notes", {Value{}, "note " + std::to_string(i), std::string(size, static_cast<char>('a' + i % 26))});
            }
            writer->commit();
        };
        std::uintmax_t firstSize = 0;
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            fill();
            if (round == 0)
                firstSize = std::filesystem::file_size(path);
            EXPECT_EQ(std::filesystem::file_size(path), firstSize);
            writer->dropTable("Notes");
            writer->commit();
            EXPECT_EQ(writetest::readRows(*writer->database(), "MSysObjects").size(), catalogRows);
            EXPECT_THROW(writer->tableDef("Notes"), Error);
        }
        fill();
        EXPECT_EQ(std::filesystem::file_size(path), firstSize);
        writer.reset();
        writetest::expectEveryReaderAgrees(path, {"Notes"});
    }
}

} // namespace
