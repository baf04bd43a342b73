// CREATE INDEX ... WITH PRIMARY | DISALLOW NULL | IGNORE NULL: the flags reach the file, and the
// index keeps to them for the rows it is built from and for rows added later.
#include "TempFile.h"
#include "WriteTestSupport.h"

#include <accessdb/Database.h>
#include <accessdb/Statement.h>
#include <accessdb/Writer.h>

#include <gtest/gtest.h>

using namespace accessdb;

namespace {

struct FlagCase {
    const char *suffix; ///< what follows "CREATE [UNIQUE] INDEX ByCode ON Parts (Code)"
    bool unique;
    bool primaryKey;
    bool required;
    bool ignoresNulls;
};

const FlagCase flagCases[] = {
    {"", false, false, false, false},
    {"WITH IGNORE NULL", false, false, false, true},
    {"WITH DISALLOW NULL", false, false, true, false},
    {"WITH PRIMARY", true, true, true, false},
    {"UNIQUE WITH IGNORE NULL", true, false, false, true},
    {"UNIQUE WITH DISALLOW NULL", true, false, true, false},
};

std::string createIndex(const FlagCase &c)
{
    std::string suffix = c.suffix;
    const bool unique = suffix.rfind("UNIQUE ", 0) == 0;
    if (unique)
        suffix = suffix.substr(7);
    return std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX ByCode ON Parts (Code) " + suffix;
}

class SqlIndexFlags : public ::testing::TestWithParam<FlagCase> {
protected:
    void SetUp() override
    {
        path_ = folder_.path() / "flags.mdb";
        writer_ = Writer::create(path_);
        sql("CREATE TABLE Parts (Code TEXT(10), Qty LONG)");
        sql("INSERT INTO Parts VALUES ('b', 1)");
        sql("INSERT INTO Parts VALUES ('a', 2)");
    }
    void sql(const std::string &text) { Statement(SqlTarget{nullptr, writer_.get()}, text).execute(); }
    std::size_t rowCount() const { return writetest::writerRows(*writer_, "Parts").values.size(); }

    TempFolder folder_;
    std::filesystem::path path_;
    std::unique_ptr<Writer> writer_;
};

// The reader finds the flags the statement asked for; a null key is refused exactly where the
// index requires its columns, and an index that ignores nulls holds no entry for it (the check
// compares every index with its table's rows).
TEST_P(SqlIndexFlags, FlagsReachTheFileAndRuleTheRows)
{
    const FlagCase &c = GetParam();
    sql(createIndex(c));
    bool refused = false;
    try {
        sql("INSERT INTO Parts VALUES (NULL, 3)");
    } catch (const Error &error) {
        refused = true;
        EXPECT_NE(std::string(error.what()).find("Code"), std::string::npos) << error.what(); // the index or its column
    }
    EXPECT_EQ(refused, c.required);
    EXPECT_EQ(rowCount(), c.required ? 2u : 3u);
    if (!c.required && c.unique)
        sql("INSERT INTO Parts VALUES (NULL, 4)"); // nulls never clash in a unique index
    writer_->commit();
    writer_.reset();

    const auto db = Database::open(path_);
    const auto table = db->tableDef("Parts");
    ASSERT_EQ(table->indexes.size(), 1u);
    const RealIndex *real = table->realIndexOf(table->indexes[0]);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->isUnique(), c.unique);
    EXPECT_EQ(table->indexes[0].isPrimaryKey(), c.primaryKey);
    EXPECT_EQ(real->isRequired(), c.required);
    EXPECT_EQ(real->ignoresNulls(), c.ignoresNulls);
    writetest::expectEveryReaderAgrees(path_, {"Parts"});
}

// Built over rows that already hold a null key: refused where nulls are not allowed, and
// nothing of the index remains; else the index covers the rows as its flags say.
TEST_P(SqlIndexFlags, IndexOverRowsWithANullKey)
{
    const FlagCase &c = GetParam();
    sql("INSERT INTO Parts VALUES (NULL, 3)");
    writer_->commit();
    if (c.required) {
        EXPECT_THROW(sql(createIndex(c)), Error);
        EXPECT_TRUE(writer_->tableDef("Parts")->indexes.empty());
    } else {
        sql(createIndex(c));
    }
    writer_->commit();
    writer_.reset();
    writetest::expectEveryReaderAgrees(path_, {"Parts"});
}

INSTANTIATE_TEST_SUITE_P(Flags, SqlIndexFlags, ::testing::ValuesIn(flagCases),
                         [](const ::testing::TestParamInfo<FlagCase> &info) { return "case" + std::to_string(info.index); });

} // namespace
