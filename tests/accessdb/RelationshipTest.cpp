// Relationships written as Access records them: MSysRelationships rows, a catalog object, and for
// an enforced one the foreign-key index entries of both tables pointing at each other. Read back
// by our reader after reopening, checked, and listed by mdbtools.
#include "CommandRun.h"
#include "TempFile.h"
#include "WriteTestSupport.h"

#include <accessdb/Checker.h>
#include <accessdb/Database.h>
#include <accessdb/Relationship.h>
#include <accessdb/Writer.h>

#include <gtest/gtest.h>

using namespace accessdb;

namespace {

// Each test gets a committed file holding Customers and Orders with rows and three relationships:
// one enforced with cascading deletes, one enforced from Orders to itself with cascading updates,
// and one not enforced. The parameter is the file's extension, so every test runs on an .mdb and
// an .accdb file.
class RelationshipWrite : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        path_ = folder_.path() / (std::string("related") + GetParam());
        auto writer = Writer::create(path_);
        TableSpec customers{"Customers", {{"Id", ColumnType::Long}, {"Name", ColumnType::Text, 40}}, {}};
        // The unique primary key on Id gives the enforced relationship a unique index on its
        // primary side; a side without one is refused, as RefusesWhatAccessCannotEnforce shows.
        customers.indexes.push_back({"PrimaryKey", {"Id"}, {}, true, true});
        TableSpec orders{"Orders",
                         {{"OrderId", ColumnType::Long}, {"CustomerId", ColumnType::Long}, {"ManagerId", ColumnType::Long}},
                         {}};
        orders.indexes.push_back({"PrimaryKey", {"OrderId"}, {}, true, true});
        writer->createTable(customers);
        writer->createTable(orders);
        writer->insert("Customers", {std::int64_t{1}, std::string("Ann")});
        writer->insert("Customers", {std::int64_t{2}, std::string("Bob")});
        // Every CustomerId names an existing customer, and every ManagerId that is not Null names
        // order 10, so the rows already satisfy both enforced relationships.
        writer->insert("Orders", {std::int64_t{10}, std::int64_t{1}, Value{}});
        writer->insert("Orders", {std::int64_t{11}, std::int64_t{2}, std::int64_t{10}});
        writer->insert("Orders", {std::int64_t{12}, std::int64_t{2}, std::int64_t{10}});

        // The three flags after the column lists are enforced, cascade updates and cascade
        // deletes, as ReadsBackAsAccessRecordsIt reads them back. An empty name asks for the
        // default, primary table then foreign table.
        Relationship byCustomer{"", "Customers", {"Id"}, "Orders", {"CustomerId"}, true, false, true};
        EXPECT_EQ(writer->createRelationship(byCustomer), "CustomersOrders");
        // A table related to itself, and one left unenforced under the same default name.
        Relationship byManager{"", "Orders", {"OrderId"}, "Orders", {"ManagerId"}, true, true, false};
        EXPECT_EQ(writer->createRelationship(byManager), "OrdersOrders");
        Relationship loose{"", "Customers", {"Id"}, "Orders", {"ManagerId"}, false, false, false};
        // The default "CustomersOrders" is taken, so the writer appends 1; being unenforced, this
        // relationship adds no index entries.
        EXPECT_EQ(writer->createRelationship(loose), "CustomersOrders1");
        writer->commit();
    }

    // The foreign-key entry of a table that names the other side, by the relationship's index.
    static const Index *foreignKeyEntry(const TableDef &table, bool primarySide, std::uint32_t otherPage)
    {
        // Tables are told apart by their first page. For the self relationship both entries point
        // at Orders' own page, so primarySide alone decides between them. The first match is
        // returned, or nullptr when there is none.
        for (const Index &index : table.indexes)
            if (index.isForeignKey() && index.foreignKey->isPrimaryTable() == primarySide
                && index.foreignKey->otherTablePage == otherPage)
                return &index;
        return nullptr;
    }

    TempFolder folder_;
    std::filesystem::path path_;
};

} // namespace

TEST_P(RelationshipWrite, ReadsBackAsAccessRecordsIt)
{
    // Opened afresh, so everything below is read from the committed file.
    const auto db = Database::open(path_);
    const std::vector<Relationship> found = readRelationships(*db);
    // The relationships come back in the order they were created; found[1] is OrdersOrders.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].name, "CustomersOrders");
    EXPECT_EQ(found[0].foreignTable, "Orders");
    EXPECT_EQ(found[0].foreignColumns, std::vector<std::string>{"CustomerId"});
    EXPECT_EQ(found[0].primaryTable, "Customers");
    EXPECT_EQ(found[0].primaryColumns, std::vector<std::string>{"Id"});
    EXPECT_TRUE(found[0].enforced);
    EXPECT_TRUE(found[0].cascadeDeletes);
    EXPECT_FALSE(found[0].cascadeUpdates);
    EXPECT_TRUE(found[1].enforced);
    EXPECT_TRUE(found[1].cascadeUpdates);
    EXPECT_EQ(found[2].name, "CustomersOrders1");
    EXPECT_FALSE(found[2].enforced);

    // The catalog lists each as a relationship object.
    std::vector<std::string> objects;
    for (const CatalogEntry &entry : db->catalog())
        if (entry.type == static_cast<std::uint16_t>(ObjectType::Relationship))
            objects.push_back(entry.name);
    EXPECT_EQ(objects, (std::vector<std::string>{"CustomersOrders", "OrdersOrders", "CustomersOrders1"}));

    // Enforced ones have an entry on each side pointing at the other; the loose one has none.
    const auto customers = db->tableDef("Customers");
    const auto orders = db->tableDef("Orders");
    const Index *one = foreignKeyEntry(*customers, true, orders->firstPage);
    const Index *many = foreignKeyEntry(*orders, false, customers->firstPage);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->name, "CustomersOrders");
    // The two sides name each other by index number, so either can be found from the other.
    EXPECT_EQ(one->foreignKey->otherIndexNumber, many->number);
    EXPECT_EQ(many->foreignKey->otherIndexNumber, one->number);
    EXPECT_TRUE(many->foreignKey->cascadeDeletes);
    // The primary side shares the primary key's index; the foreign side got one over its column.
    EXPECT_EQ(customers->realIndexOf(*one)->columns.at(0).columnNumber, customers->column("Id")->number);
    EXPECT_EQ(orders->realIndexOf(*many)->columns.at(0).columnNumber, orders->column("CustomerId")->number);
    const Index *selfOne = foreignKeyEntry(*orders, true, orders->firstPage);
    const Index *selfMany = foreignKeyEntry(*orders, false, orders->firstPage);
    ASSERT_NE(selfOne, nullptr);
    ASSERT_NE(selfMany, nullptr);
    EXPECT_EQ(selfOne->foreignKey->otherIndexNumber, selfMany->number);
    EXPECT_EQ(selfMany->foreignKey->otherIndexNumber, selfOne->number);
    std::size_t entries = 0;
    for (const Index &index : orders->indexes)
        entries += index.isForeignKey() ? 1 : 0;
    EXPECT_EQ(entries, 3u) << "CustomersOrders and both sides of OrdersOrders";

    // The checker must find no problem; on failure only the first message is shown.
    const CheckReport report = Checker(*db).run();
    EXPECT_TRUE(report.ok()) << (report.problems.empty() ? "" : report.problems.front().message);
}

TEST_P(RelationshipWrite, MdbtoolsListsTheRelationships)
{
    if (!writetest::haveCommand("mdb-export"))
        GTEST_SKIP() << "mdbtools is not installed";
    // mdb-export writes MSysRelationships as CSV. Each relationship must appear as a row with its
    // name, the numbers as written here, then the foreign table and column and the primary table
    // and column.
    const testcmd::CommandRun run = testcmd::runCommand("mdb-export " + testcmd::shellQuoted(path_.string()) + " MSysRelationships");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("\"CustomersOrders\",4096,1,0,\"Orders\",\"CustomerId\",\"Customers\",\"Id\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"OrdersOrders\",256,1,0,\"Orders\",\"ManagerId\",\"Orders\",\"OrderId\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"CustomersOrders1\",2,1,0,\"Orders\",\"ManagerId\",\"Customers\",\"Id\""), std::string::npos) << run.out;
}

TEST_P(RelationshipWrite, RefusesWhatAccessCannotEnforce)
{
    // Reopened for writing. The first attempt is refused because Orders.CustomerId has no unique
    // index; every attempt below must throw.
    auto writer = Writer::open(path_);
    // Orders.CustomerId has no unique index to refer to.
    EXPECT_THROW(writer->createRelationship({"", "Orders", {"CustomerId"}, "Customers", {"Id"}, true, false, false}), Error);
    // Refused even unenforced: the primary column does not exist.
    EXPECT_THROW(writer->createRelationship({"", "Customers", {"Nope"}, "Orders", {"CustomerId"}, false, false, false}), Error);
    // Refused even unenforced: one primary column against two foreign ones.
    EXPECT_THROW(writer->createRelationship({"", "Customers", {"Id"}, "Orders", {"CustomerId", "OrderId"}, false, false, false}),
                 Error);
    // Text and Long cannot be enforced together.
    EXPECT_THROW(writer->createRelationship({"", "Customers", {"Id"}, "Customers", {"Name"}, true, false, false}), Error);
    // Committing after the refusals and dropping the writer before reading show that no refused
    // attempt left a row behind.
    writer->commit();
    writer.reset();
    EXPECT_EQ(readRelationships(*Database::open(path_)).size(), 3u) << "a refused relationship leaves nothing behind";
}

// Test names may hold only letters, digits and underscores, so info.param + 1 skips the dot,
// giving "mdb" and "accdb".
INSTANTIATE_TEST_SUITE_P(BothFormats, RelationshipWrite, ::testing::Values(".mdb", ".accdb"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param + 1); });
