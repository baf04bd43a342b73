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

// Creating and dropping a table of rows and indexes again and again does not make the file grow:
// the pages of a dropped table are reused. (Memo values short enough to stay in their rows: the
// long-value pages that hold longer ones are shared by all tables.)
TEST(WriteCatalog, DroppedTablesGiveTheirPagesBack)
{
    TempFolder folder;
    const auto path = folder.path() / "drop.mdb";
    auto writer = Writer::create(path);
    const std::size_t catalogRows = writetest::readRows(*writer->database(), "MSysObjects").size();
    std::uintmax_t firstSize = 0;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        writer->createTable(notesTable("Notes"));
        for (int i = 0; i < 2000; ++i)
            writer->insert("Notes", {Value{}, "note " + std::to_string(i), std::string(20 + i % 40, static_cast<char>('a' + i % 26))});
        writer->commit();
        if (round == 0)
            firstSize = std::filesystem::file_size(path);
        EXPECT_EQ(std::filesystem::file_size(path), firstSize);
        writer->dropTable("Notes");
        writer->commit();
        EXPECT_EQ(writetest::readRows(*writer->database(), "MSysObjects").size(), catalogRows);
        EXPECT_THROW(writer->tableDef("Notes"), Error);
    }
    writer.reset();
    const auto db = Database::open(path);
    EXPECT_TRUE(db->tableNames().empty());
    const CheckReport report = Checker(*db).run();
    for (const CheckProblem &problem : report.problems)
        ADD_FAILURE() << problem.table << " " << problem.index << ": " << problem.message;
}

} // namespace
