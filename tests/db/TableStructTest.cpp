// Table structures: filling from a SQLite side, date-format resolution, clearing.
#include "db/UDBObjectFactory.h"
#include "db/UDBTableStruct.h"
#include "db/UUniSqlExecutor.h"
#include "db/access/UAccessDBClassInit.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "db/sqlite/USqliteDateFormatParser.h"
#include "parse/UDateFormatParser.h"
#include "platform/dbc/Connection.h"
#include "session/URttiUtil.h"
#include "util/Exception.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a new SQLite file in its own temporary folder, holding the five-column table
// [Order Details], and a factory that owns the open connection to it.
class TableStructTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The SQLite classes and its date-format parser are registered before the factory is built
        // from the kind name; the first test expects the table struct's parser to be a
        // TSqliteDateFormatParser.
        RegisterSqliteDBClasses();
        TRttiUtil::RegisterClass<TSqliteDateFormatParser>();
        factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
        dbc::Connection &connection = *factory->GetConnection();
        connection.setDatabase(dir.filePath(QStringLiteral("t.db")));
        // The folder is new and empty, so connecting has to create t.db rather than open an
        // existing file.
        connection.specificOptions().setValue(QStringLiteral("ForceCreateDatabase"), QStringLiteral("True"));
        connection.connect();
        // The table name holds a blank, so filling the structure by name must quote it correctly.
        factory->GetSqlExecutor()->Execute(QStringLiteral(
            "create table [Order Details] (OrderID integer, Product varchar(40), Price real, "
            "Shipped datetime, Photo blob);"));
    }

    // Declared before the factory, so members are destroyed in reverse order: the factory and its
    // connection go first, then the folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<TDBObjectFactory> factory;
};

} // namespace

TEST_F(TableStructTest, FillStructFromTheSide)
{
    TDBTableStruct tableStruct;
    tableStruct.SetFactory(factory.get());
    EXPECT_EQ(tableStruct.GetDBType(), QStringLiteral("Sqlite"));
    EXPECT_NE(dynamic_cast<TSqliteDateFormatParser *>(tableStruct.GetDateFormatParser()), nullptr);
    tableStruct.TableName = QStringLiteral("Order Details");
    // Reads the columns of TableName through the factory in their declared order; names, declared
    // type texts and type codes all follow that order.
    tableStruct.FillStruct();

    const QStringList columns{"OrderID", "Product", "Price", "Shipped", "Photo"};
    EXPECT_EQ(tableStruct.FieldNames, columns);
    EXPECT_EQ(tableStruct.AllFieldNames, columns);
    EXPECT_EQ(tableStruct.FieldDBTypes.names(), columns);
    EXPECT_EQ(tableStruct.FieldDBTypes.value("Product"), QStringLiteral("varchar(40)"));
    EXPECT_EQ(tableStruct.FieldTypes.value("OrderID"), dbc::ftInteger);
    EXPECT_EQ(tableStruct.FieldTypes.value("Price"), dbc::ftFloat);
    EXPECT_EQ(tableStruct.FieldTypes.value("Photo"), dbc::ftBlob);
    // Pairs each column with the name of its type code, e.g. "Photo" with "ftBlob".
    const StringList names = tableStruct.GetFieldTypeNames();
    EXPECT_EQ(names.names(), columns);
    EXPECT_EQ(names.value("Photo"), QStringLiteral("ftBlob"));

    // Filling again from a query replaces the columns.
    tableStruct.FillStructFromSql(QStringLiteral("select Price, Product as Name from [Order Details]"));
    EXPECT_EQ(tableStruct.FieldNames, (QStringList{"Price", "Name"}));
    EXPECT_EQ(tableStruct.FieldTypes.size(), 2);
    // An unknown table raises Exception.
    EXPECT_THROW(tableStruct.FillStructFromSql(QStringLiteral("select * from nowhere")), Exception);
}

TEST_F(TableStructTest, ClearAndDateTimeFields)
{
    TDBTableStruct tableStruct;
    tableStruct.SetFactory(factory.get());
    tableStruct.TableName = QStringLiteral("Order Details");
    tableStruct.FillStruct();
    // Only the type code decides: a name added just to FieldTypes counts as date-time, while a
    // missing name gives false rather than an error.
    tableStruct.FieldTypes.insert(QStringLiteral("When"), dbc::ftDateTime);
    EXPECT_TRUE(tableStruct.IsDateTimeField(QStringLiteral("When")));
    EXPECT_FALSE(tableStruct.IsDateTimeField(QStringLiteral("Price")));
    EXPECT_FALSE(tableStruct.IsDateTimeField(QStringLiteral("absent")));

    tableStruct.ImportMode = QStringLiteral("Upsert");
    tableStruct.KeyField = QStringLiteral("OrderID");
    tableStruct.DateFormats.setValue(QStringLiteral("Shipped"), QStringLiteral("auto detect"));
    // Empties the column lists, date formats, table name and key, and sets ImportMode back to
    // "Replace", but keeps the factory binding, so the kind is still "Sqlite".
    tableStruct.Clear();
    EXPECT_TRUE(tableStruct.FieldNames.isEmpty());
    EXPECT_TRUE(tableStruct.FieldTypes.isEmpty());
    EXPECT_TRUE(tableStruct.FieldDBTypes.isEmpty());
    EXPECT_TRUE(tableStruct.DateFormats.isEmpty());
    EXPECT_TRUE(tableStruct.TableName.isEmpty());
    EXPECT_TRUE(tableStruct.KeyField.isEmpty());
    EXPECT_EQ(tableStruct.ImportMode, QStringLiteral("Replace"));
    EXPECT_EQ(tableStruct.GetDBType(), QStringLiteral("Sqlite"));
}

TEST(TableStruct, ResolvesAutoDetectedFormats)
{
    // A plain TTableStruct with no factory still has a date-format parser.
    TTableStruct tableStruct;
    tableStruct.SetFields({"id", "born", "seen"});
    // The auto-detect marker is matched without regard to case; the other tests use lower case and
    // upper case.
    tableStruct.DateFormats.setValue(QStringLiteral("born"), QStringLiteral("Auto Detect"));
    tableStruct.DateFormats.setValue(QStringLiteral("seen"), QStringLiteral("yyyy-mm-dd"));
    ASSERT_TRUE(tableStruct.HasAutoDetectDateFormat());

    const QList<QStringList> rows{{"1", "2021-03-04", "x"}, {"2", "2021-12-31", "y"}};
    TDateFormatParser reference;
    // The expected format comes from a reference parser run over column 1 of the same rows, so the
    // test does not fix a particular detected format.
    const QString expected = reference.DetectColumnOrDefault(rows, 1);
    tableStruct.ResolveAutoDetectDateFormats(rows);
    EXPECT_EQ(tableStruct.DateFormats.value("born"), expected);
    EXPECT_NE(expected.toLower(), QStringLiteral("auto detect"));
    EXPECT_EQ(tableStruct.DateFormats.value("seen"), QStringLiteral("yyyy-mm-dd"));
    EXPECT_FALSE(tableStruct.HasAutoDetectDateFormat());
}

TEST(TableStruct, AutoDetectEdgeCases)
{
    TTableStruct narrow;
    narrow.SetFields({"id", "born", "late"});
    narrow.DateFormats.setValue(QStringLiteral("late"), QStringLiteral("auto detect"));
    try {
        // The sample row has two columns, so "late" at index 2 lies beyond it, and the error names
        // the field, its index and the column count.
        narrow.ResolveAutoDetectDateFormats({{"1", "2021-03-04"}});
        FAIL() << "a column beyond the sample must be reported";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("TTableStruct.ReadSourceSample, FieldName: late FieldIndex: 2 >  "
                                              "Source Column Count: 2 - 1"));
    }

    // An empty source: the default format instead of a failure.
    TTableStruct empty;
    empty.SetFields({"born"});
    empty.DateFormats.setValue(QStringLiteral("born"), QStringLiteral("AUTO DETECT"));
    // No rows at all leave nothing to detect from, and the parser's default format is stored
    // instead.
    empty.ResolveAutoDetectDateFormats({});
    EXPECT_EQ(empty.DateFormats.value("born"), empty.GetDateFormatParser()->GetDefaultFormat());
}
