// The key encoder, run over every row of Access-made files, must reproduce every index entry
// Access wrote, byte for byte, in the same order.
#include "FixturePaths.h"
#include "index/IndexPage.h"
#include "index/IndexTree.h"
#include "index/RowKeyEncoder.h"

#include <accessdb/Database.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace accessdb;

namespace {

// Pairs a row's id with its values, so entries built from the values can be matched to the row
// Access indexed.
struct Row {
    RowId id;
    std::vector<Value> values;
};

// Builds the cursor from the page store and a definition already in hand, rather than from a table
// name.
std::vector<Row> readRows(const Database &db, const std::shared_ptr<const TableDef> &table)
{
    std::vector<Row> rows;
    Cursor cursor(db.pages(), table);
    while (cursor.next())
        rows.push_back({cursor.rowId(), cursor.values()});
    return rows;
}

// True when any key column of the index resolves to a Text or Memo column; a column number with no
// matching column counts as not text.
bool hasTextColumn(const TableDef &table, const RealIndex &index)
{
    return std::any_of(index.columns.begin(), index.columns.end(), [&](const IndexColumn &c) {
        const Column *column = table.columnByNumber(c.columnNumber);
        return column != nullptr &&
               (column->type() == ColumnType::Text || column->type() == ColumnType::Memo);
    });
}

class IndexFixture : public testing::TestWithParam<const char *> {};

} // namespace

TEST_P(IndexFixture, EncoderReproducesEveryEntry)
{
    ACCESSDB_REQUIRE_FIXTURES();
    const auto db = Database::open(fixtures::file(GetParam()));
    std::size_t textEntries = 0;
    for (const CatalogEntry &entry : db->catalog()) {
        // Catalog entries of other object types carry no table definition to read.
        if (entry.type != static_cast<std::uint16_t>(ObjectType::Table))
            continue;
        const auto table = db->tableDefAt(entry.tablePage(), entry.name);
        const std::vector<Row> rows = readRows(*db, table);
        for (const RealIndex &realIndex : table->realIndexes) {
            SCOPED_TRACE(entry.name + " real index " + std::to_string(realIndex.number));
            const index::IndexTree tree(*db->pages(), table->firstPage, realIndex.rootPage);
            const index::RowKeyEncoder encoder(db->info(), *table, realIndex);
            std::vector<index::IndexEntry> expected;
            // When the index ignores nulls, rows whose indexed values are all null get no entry,
            // just as Access leaves them out.
            for (const Row &row : rows)
                if (!(realIndex.ignoresNulls() && encoder.allNull(row.values)))
                    expected.push_back({encoder.encode(row.values), row.id, 0});
            // Sorting with IndexEntry's own ordering puts the expected entries in tree order, so
            // they can be compared position by position with what the tree read.
            std::sort(expected.begin(), expected.end());

            const std::vector<index::IndexEntry> &actual = tree.entries();
            // Counts must match first, or the loop below would index past the end of one vector.
            ASSERT_EQ(expected.size(), actual.size());
            for (std::size_t i = 0; i < actual.size(); ++i) {
                EXPECT_EQ(expected[i].key, actual[i].key) << "entry " << i;
                EXPECT_EQ(expected[i].row, actual[i].row) << "entry " << i;
            }
            // Counts entries of indexes with a text column, so the final check proves that text
            // keys were actually compared.
            if (hasTextColumn(*table, realIndex))
                textEntries += actual.size();
        }
    }
    // Every one of these files indexes text, the hardest part of the encoding.
    EXPECT_GT(textEntries, 0u);
}

INSTANTIATE_TEST_SUITE_P(AccessFiles, IndexFixture,
                         testing::Values("indexTestV2000.mdb", "indexTestV2007.accdb", "indexTestV2010.accdb",
                                         "compIndexTestV2000.mdb", "bigIndexTestV2000.mdb", "testV2000.mdb",
                                         "test2V2000.mdb", "testV2007.accdb", "testV2010.accdb",
                                         "testV1997.mdb"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             // gtest allows only letters, digits and underscores in test names, so
                             // "testV2000.mdb" becomes "testV2000_mdb".
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });
