// New empty databases made from code: the same system objects as a database Access creates,
// readable by our reader and the independent readers, consistent under check.
#include "FixturePaths.h"
#include "TempFile.h"
#include "WriteTestSupport.h"

#include <accessdb/Checker.h>
#include <accessdb/Database.h>
#include <accessdb/DatabaseCreator.h>

#include <gtest/gtest.h>

using namespace accessdb;

namespace {

struct ColumnShape {
    std::string name;
    std::uint8_t type;
    std::uint16_t length;
    bool operator==(const ColumnShape &) const = default;
};

std::vector<ColumnShape> shapeOf(const TableDef &table)
{
    std::vector<ColumnShape> shape;
    for (const Column &column : table.columns)
        shape.push_back({column.name, column.typeCode, column.length});
    return shape;
}

std::vector<std::string> indexNames(const TableDef &table)
{
    std::vector<std::string> names;
    for (const Index &index : table.indexes)
        names.push_back(index.name + (index.isPrimaryKey() ? " (primary key)" : ""));
    std::sort(names.begin(), names.end());
    return names;
}

class CreateDatabase : public ::testing::TestWithParam<const char *> {};

TEST_P(CreateDatabase, HasTheSystemTablesOfAnAccessMadeDatabase)
{
    ACCESSDB_REQUIRE_FIXTURES();
    TempFolder folder;
    const auto path = folder.path() / (std::string("new") + GetParam());
    createDatabase(path);

    const auto created = Database::open(path);
    const auto reference = Database::open(fixtures::file("adox_jet4.mdb"));
    EXPECT_EQ(created->systemTableNames(), reference->systemTableNames());
    EXPECT_TRUE(created->tableNames().empty());
    for (const std::string &name : reference->systemTableNames()) {
        SCOPED_TRACE(name);
        const auto ours = created->tableDef(name);
        const auto theirs = reference->tableDef(name);
        EXPECT_TRUE(shapeOf(*ours) == shapeOf(*theirs));
        EXPECT_EQ(indexNames(*ours), indexNames(*theirs));
        EXPECT_EQ(writetest::readRows(*created, name).size(), writetest::readRows(*reference, name).size());
    }
    // The catalog names each object the way Access does.
    std::vector<std::pair<std::string, std::uint16_t>> ourCatalog, theirCatalog;
    for (const CatalogEntry &entry : created->catalog())
        ourCatalog.emplace_back(entry.name, entry.type);
    for (const CatalogEntry &entry : reference->catalog())
        theirCatalog.emplace_back(entry.name, entry.type);
    EXPECT_EQ(ourCatalog, theirCatalog);
}

TEST_P(CreateDatabase, PassesCheckAndOpensInTheIndependentReaders)
{
    TempFolder folder;
    const auto path = folder.path() / (std::string("empty") + GetParam());
    createDatabase(path);

    const auto db = Database::open(path);
    const CheckReport report = Checker(*db).run();
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(report.tables, 4u);
    EXPECT_EQ(report.indexes, 7u);

    const auto tables = writetest::runCommand("mdb-tables -S -1 " + writetest::shellQuoted(path.string()));
    ASSERT_EQ(tables.exitCode, 0) << tables.out;
    for (const char *name : {"MSysObjects", "MSysACEs", "MSysQueries", "MSysRelationships"})
        EXPECT_NE(tables.out.find(name), std::string::npos) << name;
    const auto schema = writetest::runCommand("mdb-schema " + writetest::shellQuoted(path.string()));
    EXPECT_EQ(schema.exitCode, 0) << schema.out;
    if (writetest::haveCommand("node")) {
        const auto json = writetest::runCommand("node " + writetest::shellQuoted(writetest::oracleScript("mdb-json.mjs")) +
                                                " " + writetest::shellQuoted(path.string()) + " MSysObjects");
        EXPECT_EQ(json.exitCode, 0) << json.out;
        EXPECT_NE(json.out.find("\"MSysRelationships\""), std::string::npos) << json.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, CreateDatabase, ::testing::Values(".mdb", ".accdb"),
                         [](const auto &info) { return std::string(info.param + 1); });

TEST(CreateDatabaseOptions, FormatComesFromTheExtensionUnlessChosen)
{
    TempFolder folder;
    const struct {
        const char *file;
        std::optional<FileVersion> chosen;
        FileVersion expected;
    } cases[] = {
        {"a.mdb", std::nullopt, FileVersion::Jet4},
        {"b.ACCDB", std::nullopt, FileVersion::Ace12},
        {"c.mdb", FileVersion::Ace12, FileVersion::Ace12},
        {"d.data", FileVersion::Jet4, FileVersion::Jet4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        CreateOptions options;
        options.version = c.chosen;
        createDatabase(folder.path() / c.file, options);
        EXPECT_EQ(Database::open(folder.path() / c.file)->format().version, c.expected);
    }
    EXPECT_THROW(createDatabase(folder.path() / "e.txt"), Error);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "e.txt"));
}

TEST(CreateDatabaseOptions, PasswordIsStoredInAnMdbAndRefusedForAnAccdb)
{
    TempFolder folder;
    for (const std::string password : {"secret", "\xC3\xA9t\xC3\xA9 2024", "12345678901234567890"}) {
        SCOPED_TRACE(password);
        CreateOptions options;
        options.password = password;
        options.overwrite = true;
        createDatabase(folder.path() / "p.mdb", options);
        const auto db = Database::open(folder.path() / "p.mdb");
        EXPECT_EQ(db->info().password, password);
        EXPECT_TRUE(Checker(*db).run().ok());
    }
    CreateOptions tooLong;
    tooLong.password = std::string(21, 'x');
    EXPECT_THROW(createDatabase(folder.path() / "long.mdb", tooLong), Error);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "long.mdb"));

    CreateOptions accdb;
    accdb.password = "secret";
    try {
        createDatabase(folder.path() / "p.accdb", accdb);
        ADD_FAILURE() << "a password on an .accdb file was accepted";
    } catch (const Error &error) {
        EXPECT_NE(std::string(error.what()).find(".mdb"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "p.accdb"));
}

TEST(CreateDatabaseOptions, AnExistingFileIsKeptUnlessOverwriteIsAsked)
{
    TempFolder folder;
    const auto path = folder.write("keep.mdb", {1, 2, 3});
    EXPECT_THROW(createDatabase(path), Error);
    EXPECT_EQ(std::filesystem::file_size(path), 3u);
    CreateOptions options;
    options.overwrite = true;
    createDatabase(path, options);
    EXPECT_TRUE(Database::open(path)->tableNames().empty());
}

TEST(CreateCommand, CreatesAFileTheToolCanCheck)
{
    TempFolder folder;
    const auto path = (folder.path() / "tool.accdb").string();
    const auto created = writetest::runCommand(writetest::shellQuoted(ACCESSDB_TOOL_PATH) + " create " + writetest::shellQuoted(path));
    ASSERT_EQ(created.exitCode, 0) << created.out;
    const auto checked = writetest::runCommand(writetest::shellQuoted(ACCESSDB_TOOL_PATH) + " check " + writetest::shellQuoted(path));
    EXPECT_EQ(checked.exitCode, 0) << checked.out;
    const auto again = writetest::runCommand(writetest::shellQuoted(ACCESSDB_TOOL_PATH) + " create " + writetest::shellQuoted(path));
    EXPECT_EQ(again.exitCode, 1) << again.out;
    EXPECT_NE(again.out.find("already exists"), std::string::npos) << again.out;
    const auto refused = writetest::runCommand(writetest::shellQuoted(ACCESSDB_TOOL_PATH) + " create " +
                                               writetest::shellQuoted((folder.path() / "x.accdb").string()) + " --password pw");
    EXPECT_EQ(refused.exitCode, 1) << refused.out;
    const auto badFormat = writetest::runCommand(writetest::shellQuoted(ACCESSDB_TOOL_PATH) + " create " +
                                                 writetest::shellQuoted((folder.path() / "y.mdb").string()) + " --format xls");
    EXPECT_EQ(badFormat.exitCode, 2) << badFormat.out;
}

} // namespace
