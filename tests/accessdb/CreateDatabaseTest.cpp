// New empty databases made from code: the same system objects as a database Access creates,
// readable by our reader and the independent readers, consistent under check.
#include "FixturePaths.h"
#include "TempFile.h"
#include "WriteTestSupport.h"

#include <accessdb/Checker.h>
#include <accessdb/Database.h>
#include <accessdb/DatabaseCreator.h>
#include <accessdb/Writer.h>

#include <gtest/gtest.h>

using namespace accessdb;

namespace {

// The encoder sets 0x10 on every column, as Access does on its Jet tables; Access 2007 leaves
// it off the tables it adds, and no reader depends on it, so shapes are compared without it.
constexpr std::uint8_t alwaysSetColumnFlag = 0x10;

// What the test compares for one column: name, type code, length and both flag bytes. The
// defaulted == compares every member, so EXPECT_EQ can match whole vectors of shapes.
struct ColumnShape {
    std::string name;
    std::uint8_t type;
    std::uint16_t length;
    std::uint8_t flags;
    std::uint8_t extFlags;
    bool operator==(const ColumnShape &) const = default;
};

// Lets gtest print a mismatching shape. Type and flags go through int so that byte values print as
// numbers, not characters.
std::ostream &operator<<(std::ostream &out, const ColumnShape &column)
{
    return out << column.name << " type " << int(column.type) << " length " << column.length << " flags "
               << int(column.flags) << "/" << int(column.extFlags);
}

// Keeps the columns in their stored order, so two tables with the same columns in a different
// order also compare unequal.
std::vector<ColumnShape> shapeOf(const TableDef &table)
{
    std::vector<ColumnShape> shape;
    // Only bit 0x10 is masked off flags; any other difference in flags or extFlags still fails the
    // comparison.
    for (const Column &column : table.columns)
        shape.push_back({column.name, column.typeCode, column.length,
                         static_cast<std::uint8_t>(column.flags & ~alwaysSetColumnFlag), column.extFlags});
    return shape;
}

// Name, number, kind, flags and key columns (by name) of each index. Sorted: Access writes the
// entries in name order, this engine in number order, and readers go by the numbers.
std::vector<std::string> indexShapes(const TableDef &table)
{
    std::vector<std::string> shapes;
    for (const Index &index : table.indexes) {
        // realIndexOf may give null. Such an index contributes only its name, number and kind,
        // with no flags or key columns.
        const RealIndex *real = table.realIndexOf(index);
        std::string shape = index.name + " number " + std::to_string(index.number) + " kind " + std::to_string(index.kind);
        if (real != nullptr) {
            shape += " flags " + std::to_string(real->flags) + " on";
            // Key columns are written by name through their column numbers, and a descending key
            // gets " desc". Files whose columns have the same names and order then yield the same
            // text.
            for (const IndexColumn &key : real->columns)
                shape += " " + table.columnByNumber(key.columnNumber)->name + (key.ascending ? "" : " desc");
        }
        shapes.push_back(shape);
    }
    // Sorting removes the effect of entry order: indexes listed B, A in one file and A, B in the
    // other give equal vectors.
    std::sort(shapes.begin(), shapes.end());
    return shapes;
}

// The catalog's objects of a type: name, id (for containers; a table's is its page), parent, flags.
constexpr auto tableType = static_cast<std::uint16_t>(ObjectType::Table);
constexpr std::uint16_t containerType = 3;

// One string per catalog entry of the given type, in catalog order and unsorted. For tables the id
// is left out because it is the table's page, which need not agree between two files. Parent id
// and flags are always kept.
std::vector<std::string> catalogObjects(const Database &db, std::uint16_t type)
{
    std::vector<std::string> objects;
    for (const CatalogEntry &entry : db.catalog())
        if (entry.type == type)
            objects.push_back(entry.name + (type == tableType ? "" : " id " + std::to_string(entry.id)) + " in " +
                              std::to_string(entry.parentId) + " flags " + std::to_string(entry.flags));
    return objects;
}

// One suite parameter: the extension of the file to create and the Access-made fixture it is
// compared against.
struct Format {
    const char *extension;
    const char *reference; ///< an empty database Access made in that format
};

class CreateDatabase : public ::testing::TestWithParam<Format> {};

TEST_P(CreateDatabase, HasTheSystemTablesOfAnAccessMadeDatabase)
{
    ACCESSDB_REQUIRE_FIXTURES();
    TempFolder folder;
    const auto path = folder.path() / (std::string("new") + GetParam().extension);
    // Only the path is given, so the file format follows from the extension, as
    // FormatComesFromTheExtensionUnlessChosen checks.
    createDatabase(path);

    const auto created = Database::open(path);
    const auto reference = Database::open(fixtures::file(GetParam().reference));
    // The system table names must match as lists, and the new file must have no user tables.
    EXPECT_EQ(created->systemTableNames(), reference->systemTableNames());
    EXPECT_TRUE(created->tableNames().empty());
    for (const std::string &name : reference->systemTableNames()) {
        // SCOPED_TRACE adds the system table's name to any failure reported inside this loop.
        SCOPED_TRACE(name);
        const auto ours = created->tableDef(name);
        const auto theirs = reference->tableDef(name);
        EXPECT_EQ(shapeOf(*ours), shapeOf(*theirs));
        EXPECT_EQ(indexShapes(*ours), indexShapes(*theirs));
    }
    // Both catalog lists are compared unsorted, so for tables and containers the order of entries
    // must also match.
    for (const std::uint16_t type : {tableType, containerType})
        EXPECT_EQ(catalogObjects(*created, type), catalogObjects(*reference, type));
    // Tables carry the same properties, byte for byte.
    for (const CatalogEntry &theirs : reference->catalog()) {
        if (theirs.type != tableType)
            continue;
        // Entries are matched by name, not by position. The ASSERT ends the test when a table is
        // missing, before ours, then equal to end(), is dereferenced.
        const auto ours = std::find_if(created->catalog().begin(), created->catalog().end(),
                                       [&](const CatalogEntry &entry) { return entry.name == theirs.name; });
        ASSERT_NE(ours, created->catalog().end()) << theirs.name;
        EXPECT_EQ(ours->properties, theirs.properties) << theirs.name;
    }
}

TEST_P(CreateDatabase, PassesCheckAndOpensInTheIndependentReaders)
{
    // No fixture is needed here; only the external readers are run on a freshly created file.
    TempFolder folder;
    const auto path = folder.path() / (std::string("empty") + GetParam().extension);
    createDatabase(path);

    const auto db = Database::open(path);
    const std::vector<std::string> tables = db->systemTableNames();
    writetest::expectEveryReaderAgrees(path, tables);
    const CheckReport report = Checker(*db).run();
    // The checker must have visited each system table: its table count equals the number of system
    // table names.
    EXPECT_EQ(report.tables, tables.size());

    // mdb-tables -S includes system tables and -1 prints one name per line. Each name is therefore
    // searched with a trailing newline, so a name cannot match as the prefix of a longer one.
    const auto listed = writetest::runCommand("mdb-tables -S -1 " + writetest::shellQuoted(path.string()));
    ASSERT_EQ(listed.exitCode, 0) << listed.out;
    for (const std::string &name : tables)
        EXPECT_NE(listed.out.find(name + "\n"), std::string::npos) << name;
    const auto schema = writetest::runCommand("mdb-schema " + writetest::shellQuoted(path.string()));
    EXPECT_EQ(schema.exitCode, 0) << schema.out;
    // The node-based reader is optional. When haveCommand finds no node, this part is skipped.
    if (writetest::haveCommand("node")) {
        const auto json = writetest::runCommand("node " + writetest::shellQuoted(writetest::oracleScript("mdb-json.mjs")) +
                                                " " + writetest::shellQuoted(path.string()) + " MSysObjects");
        EXPECT_EQ(json.exitCode, 0) << json.out;
        // The quoted name of the last system table must appear in the JSON dump of MSysObjects.
        EXPECT_NE(json.out.find("\"" + tables.back() + "\""), std::string::npos) << json.out;
    }
}

TEST_P(CreateDatabase, AcceptsUserTablesThatEveryReaderReads)
{
    TempFolder folder;
    const auto path = folder.path() / (std::string("user") + GetParam().extension);
    {
        const auto writer = Writer::create(path);
        // Declares a Long, a Text of length 40 and a Memo, plus two indexes: PK on Id and ByName
        // on Name.
        writer->createTable({"Items",
                             {{"Id", ColumnType::Long, 0, 0, 0, false, true}, {"Name", ColumnType::Text, 40}, {"Note", ColumnType::Memo}},
                             {{"PK", {"Id"}, {}, true, true}, {"ByName", {"Name"}, {}, false, false}}});
        // Fifty rows with Id given as an empty Value and memo texts of 300 to 349 characters.
        for (int i = 0; i < 50; ++i)
            writer->insert("Items", {Value{}, std::string("item ") + std::to_string(i), std::string(300 + i, 'x')});
        // The writer lives only in this block, so it is gone after commit and before the file is
        // reopened for reading.
        writer->commit();
    }
    const auto db = Database::open(path);
    EXPECT_EQ(db->tableNames(), std::vector<std::string>{"Items"});
    EXPECT_EQ(writetest::readRows(*db, "Items").size(), 50u);
    writetest::expectEveryReaderAgrees(path, {"Items"});
}

// The name lambda skips the extension's leading dot, giving suite names mdb and accdb, because a
// gtest parameter name may not contain a dot.
INSTANTIATE_TEST_SUITE_P(Formats, CreateDatabase,
                         ::testing::Values(Format{".mdb", "adox_jet4.mdb"}, Format{".accdb", "empty2007.accdb"}),
                         [](const auto &info) { return std::string(info.param.extension + 1); });

// The tables an .accdb gets beyond the Jet ones hold the rows Access starts them with.
TEST(CreateAccdb, NavigationPaneStartsWithAccessDefaults)
{
    ACCESSDB_REQUIRE_FIXTURES();
    TempFolder folder;
    const auto path = folder.path() / "pane.accdb";
    createDatabase(path);
    const auto created = Database::open(path);
    const auto reference = Database::open(fixtures::file("empty2007.accdb"));
    // The reference remembers an object once selected in a category; a new file has none.
    auto referenceCategories = writetest::readRows(*reference, "MSysNavPaneGroupCategories");
    const auto categories = reference->tableDef("MSysNavPaneGroupCategories");
    // The column's position is found by pointer difference within the columns vector: a pointer to
    // the third column gives 2.
    const auto selected = static_cast<std::size_t>(categories->column("SelectedObjectID") - categories->columns.data());
    // Blanking that one value in the reference rows lets every other field of each row be compared
    // exactly.
    for (auto &row : referenceCategories)
        row[selected] = Value{};
    EXPECT_EQ(writetest::readRows(*created, "MSysNavPaneGroupCategories"), referenceCategories);
    EXPECT_EQ(writetest::readRows(*created, "MSysNavPaneGroups"), writetest::readRows(*reference, "MSysNavPaneGroups"));
    // The next autonumber of both navigation tables must match the reference, table by table.
    for (const char *table : {"MSysNavPaneGroupCategories", "MSysNavPaneGroups"})
        EXPECT_EQ(created->tableDef(table)->nextAutoNumber, reference->tableDef(table)->nextAutoNumber) << table;
    // mdb-reader reads the groups (whose numbers live in the rows' variable area) alike in both.
    if (writetest::haveCommand("node")) {
        const auto json = [](const std::filesystem::path &file) {
            return writetest::runCommand("node " + writetest::shellQuoted(writetest::oracleScript("mdb-json.mjs")) + " " +
                                         writetest::shellQuoted(file.string()) + " MSysNavPaneGroups");
        };
        const auto ours = json(path), theirs = json(fixtures::file("empty2007.accdb"));
        EXPECT_EQ(ours.exitCode, 0) << ours.out;
        // The two JSON outputs must be identical text, not just equivalent.
        EXPECT_EQ(ours.out, theirs.out);
    }
    // The object list names every table by its catalog id.
    std::vector<std::vector<Value>> expected;
    // Each table entry in the catalog gives an expected row of its id, its name and 1. The object
    // list must therefore hold exactly those tables, in catalog order.
    for (const CatalogEntry &entry : created->catalog())
        if (entry.type == tableType)
            expected.push_back({std::int64_t{entry.id}, entry.name, std::int64_t{1}});
    EXPECT_EQ(writetest::readRows(*created, "MSysNavPaneObjectIDs"), expected);
}

TEST(CreateDatabaseOptions, FormatComesFromTheExtensionUnlessChosen)
{
    TempFolder folder;
    // b.ACCDB shows that the extension is matched regardless of case. d.data shows that an unknown
    // extension is accepted when a version is chosen.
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
    // Without a chosen version an unknown extension throws, and no file is left behind.
    EXPECT_THROW(createDatabase(folder.path() / "e.txt"), Error);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "e.txt"));
}

TEST(CreateDatabaseOptions, PasswordIsStoredInAnMdbAndRefusedForAnAccdb)
{
    TempFolder folder;
    // The third password has 20 characters and is accepted, while 21 characters are refused below.
    // The second one contains non-ASCII bytes.
    for (const std::string password : {"secret", "\xC3\xA9t\xC3\xA9 2024", "12345678901234567890"}) {
        SCOPED_TRACE(password);
        CreateOptions options;
        options.password = password;
        // The loop creates p.mdb three times. Without overwrite, the second create would throw, as
        // AnExistingFileIsKeptUnlessOverwriteIsAsked shows.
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
    // try/catch rather than EXPECT_THROW, so that the message can be checked for a mention of
    // .mdb.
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
    // A three-byte file that is not a database. The refused create must leave it untouched at
    // three bytes.
    const auto path = folder.write("keep.mdb", {1, 2, 3});
    EXPECT_THROW(createDatabase(path), Error);
    EXPECT_EQ(std::filesystem::file_size(path), 3u);
    CreateOptions options;
    options.overwrite = true;
    createDatabase(path, options);
    // With overwrite set, the same path becomes an empty new database.
    EXPECT_TRUE(Database::open(path)->tableNames().empty());
}

// Exit codes of the tool: 0 on success, 1 when the file already exists or a password is given for
// an .accdb, and 2 for an unknown --format value.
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
