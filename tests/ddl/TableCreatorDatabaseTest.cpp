// Destination tables created from real SQLite tables and from column lists: the statements run
// on a new Access file (through the accessdb engine) and on a SQLite file, and the tables read
// back with the intended columns, types, keys and indexes.
#include "DdlTestSides.h"

#include "db/UDBDictionary.h"
#include "db/UTableInfo.h"
#include "db/access/UAccessDBClassInit.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "db/sqlite/USqliteDateFormatParser.h"
#include "ddl/UCreateDestTableCommand.h"
#include "ddl/UDestItemTableCreator.h"
#include "ddl/UTableCreateHelper.h"
#include "ddl/UTableCreator.h"
#include "ddl/UTableInfoMapper.h"
#include "session/URttiUtil.h"
#include "session/options/UTableSourceOptions.h"
#include "util/Exception.h"

#include <accessdb/Column.h>
#include <accessdb/Database.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace ddltest;

namespace {

// What the file says about one table: each column as name:type[:text length] with "?" when it
// accepts null, each index as name:unique/key:columns.
struct TableShape
{
    std::vector<std::string> columns;
    std::map<std::string, std::string> indexes;
};

TableShape ShapeOf(const accessdb::Database &database, const std::string &table)
{
    const auto def = database.tableDef(table);
    EXPECT_NE(def, nullptr) << table;
    TableShape shape;
    if (def == nullptr)
        return shape;
    for (const accessdb::Column &column : def->columns) {
        std::string text = column.name + ":" + std::string(accessdb::columnTypeName(column.typeCode));
        if (column.type() == accessdb::ColumnType::Text)
            text += ":" + std::to_string(column.textLength(true));
        if (column.isAutoNumber())
            text += ":auto";
        shape.columns.push_back(text);
    }
    for (const accessdb::Index &index : def->indexes) {
        const accessdb::RealIndex *real = def->realIndexOf(index);
        std::string text = index.isPrimaryKey() ? "key" : (real != nullptr && real->isUnique() ? "unique" : "plain");
        if (real != nullptr) {
            for (const accessdb::IndexColumn &column : real->columns)
                text += ":" + def->columnByNumber(column.columnNumber)->name;
        }
        shape.indexes[index.name] = text;
    }
    return shape;
}

class TableCreatorDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterSqliteDBClasses();
        RegisterAccessDBClasses();
        ASSERT_TRUE(folder.isValid());
        source = SqliteSide(folder.filePath(QStringLiteral("source.db")));
        accessPath = folder.filePath(QStringLiteral("dest.accdb"));
        dest = AccessSide(accessPath);
        accessExecutor = dest->GetSqlExecutor();
    }

    void RunSource(const QString &sql) { source->GetSqlExecutor()->Execute(sql); }

    // The Access file as the engine reads it, once the side has let it go.
    std::unique_ptr<accessdb::Database> ReopenAccess()
    {
        dest->GetConnection()->disconnect();
        return accessdb::Database::open(std::filesystem::path(accessPath.toStdU16String()));
    }

    // The SQLite source of the conversions: an AUTOINCREMENT key, a composite key, indexes,
    // defaults, and every kind of declared type.
    void BuildSource()
    {
        RunSource(QStringLiteral(
            "create table Orders (id integer primary key autoincrement, name varchar(50) default ('abc'),"
            " code char(10), active boolean default 'true', flag boolean default 1, price real,"
            " amount numeric(10,2), notes text, born datetime, day date, photo blob, qty int,"
            " small tinyint, big bigint, f float, word nvarchar(300), raw varchar);"
            "create index idx_name on Orders (name);"
            "create unique index ux_code on Orders (code);"
            "insert into Orders (name) values ('x');"
            "create table [Order Lines] (order_id integer not null, line_no integer not null,"
            " sku varchar(20), note text, primary key (order_id, line_no));"
            "create index idx_sku on [Order Lines] (sku, note);"));
    }

    QTemporaryDir folder;
    std::unique_ptr<TDBObjectFactory> source;
    QString accessPath;
    std::unique_ptr<TDBObjectFactory> dest;
    TSqlExecutor *accessExecutor = nullptr;
};

} // namespace

TEST_F(TableCreatorDatabaseTest, MapperConvertsTypesDefaultsAndKeys)
{
    BuildSource();
    TTableInfoMapper mapper(source->GetDictionary());
    const auto info = mapper.Map(QStringLiteral("Sqlite"), QString(), QStringLiteral("Dest"), QString(),
                                 QStringLiteral("Access"), QStringLiteral("Orders"));
    EXPECT_EQ(mapper.SourceKind, QStringLiteral("sqlite"));
    EXPECT_EQ(mapper.DestKind, QStringLiteral("access"));
    EXPECT_EQ(info->TableName, QStringLiteral("Dest"));
    EXPECT_EQ(info->Defaults.value(QStringLiteral("name")), QStringLiteral("abc"));
    EXPECT_EQ(info->Defaults.value(QStringLiteral("active")), QStringLiteral("1"));
    EXPECT_EQ(info->Defaults.value(QStringLiteral("flag")), QStringLiteral("1"));
    EXPECT_TRUE(TTableInfo::IsTrue(info->PrimaryKeys, QStringLiteral("id")));
    EXPECT_TRUE(TTableInfo::IsTrue(info->AutoIncrements, QStringLiteral("id")));
    EXPECT_EQ(info->FieldTypes.value(QStringLiteral("name")), QStringLiteral("varchar(50)"));
}

TEST_F(TableCreatorDatabaseTest, DefaultValuesAreReducedToTheirValue)
{
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("('abc')"), QStringLiteral("abc")},
        {QStringLiteral("'it''s'"), QStringLiteral("it's")},
        {QStringLiteral("'f(x)'"), QStringLiteral("f(x)")},
        {QStringLiteral("'JOHN''S'"), QStringLiteral("JOHN'S")},
        {QStringLiteral("'a::b'"), QStringLiteral("a::b")},
        {QStringLiteral("N'abc'"), QStringLiteral("abc")},
        {QStringLiteral("((0))"), QStringLiteral("0")},
        {QStringLiteral("'x'::character varying"), QStringLiteral("x")},
        {QStringLiteral("nextval('t_id_seq'::regclass)"), QString()},
        {QStringLiteral("CURRENT_TIMESTAMP"), QStringLiteral("CURRENT_TIMESTAMP")},
        {QStringLiteral("now()"), QStringLiteral("now()")},
        {QString(), QString()},
    };
    for (const auto &[reported, value] : cases)
        EXPECT_EQ(TTableInfoMapper::SimplifyDefaultValue(reported), value) << reported.toStdString();
}

// The create-table statements for Access run on a real file: columns, types and keys read back
// from the engine's table definitions; the index statements wait for CreateIndexes.
TEST_F(TableCreatorDatabaseTest, SqliteTablesBecomeAccessTables)
{
    BuildSource();
    TCreateDestTableCommand orders(accessExecutor, QStringLiteral("Access"));
    orders.SetSourceDictionary(source->GetDictionary());
    EXPECT_EQ(orders.CreateFromSourceTable(QStringLiteral("Sqlite"), QString(), QStringLiteral("Orders"), QString(),
                                           QStringLiteral("Access"), QStringLiteral("Orders")),
              QStringLiteral("Orders"));
    EXPECT_EQ(orders.GetTableCreator()->GetIndexSqls(),
              QStringList({QStringLiteral("create index idx_name on [Orders] ([name])"),
                           QStringLiteral("create unique index ux_code on [Orders] ([code])")}));

    TCreateDestTableCommand lines(accessExecutor, QStringLiteral("Access"));
    lines.SetSourceDictionary(source->GetDictionary());
    lines.CreateFromSourceTable(QStringLiteral("Sqlite"), QString(), QStringLiteral("Order Lines"), QString(),
                                QStringLiteral("Access"), QStringLiteral("Order Lines"));
    EXPECT_EQ(lines.GetTableCreator()->GetIndexSqls(),
              QStringList({QStringLiteral("create index idx_sku on [Order Lines] ([sku],[note])")}));

    const auto database = ReopenAccess();
    const TableShape shape = ShapeOf(*database, "Orders");
    // Integer keys stay plain Long Integer columns so that the copied key values are kept. A
    // bigint becomes a Decimal holding every 64-bit value, a float a Double; raw varchar, which
    // names no length, a 255-character text.
    const std::vector<std::string> expectedColumns{
        "id:Long Integer",  "name:Text:50",     "code:Text:10",   "active:Yes/No",  "flag:Yes/No",
        "price:Double",     "amount:Double",    "notes:Memo",     "born:Date/Time", "day:Date/Time",
        "photo:OLE Object", "qty:Long Integer", "small:Long Integer", "big:Decimal",  "f:Double",
        "word:Memo",        "raw:Text:255"};
    EXPECT_EQ(shape.columns, expectedColumns);
    EXPECT_EQ(shape.indexes, (std::map<std::string, std::string>{{"pk_Orders", "key:id"}}));

    const TableShape orderLines = ShapeOf(*database, "Order Lines");
    // Access indexes no Memo column, so the indexed TEXT column is the longest text it indexes.
    EXPECT_EQ(orderLines.columns, (std::vector<std::string>{"order_id:Long Integer", "line_no:Long Integer",
                                                            "sku:Text:20", "note:Text:255"}));
    EXPECT_EQ(orderLines.indexes,
              (std::map<std::string, std::string>{{"pk_OrderLines", "key:order_id:line_no"}}));
}

// The index statements of a mapped table, run after the table exists. The engine cannot yet add
// an index to a table it has created; until it can, the test says so instead of passing.
TEST_F(TableCreatorDatabaseTest, IndexesOfAMappedTableRunOnAccess)
{
    BuildSource();
    TCreateDestTableCommand orders(accessExecutor, QStringLiteral("Access"));
    orders.SetSourceDictionary(source->GetDictionary());
    orders.CreateFromSourceTable(QStringLiteral("Sqlite"), QString(), QStringLiteral("Orders"), QString(),
                                 QStringLiteral("Access"), QStringLiteral("Orders"));
    try {
        orders.CreateIndexes();
    } catch (const Exception &e) {
        if (!e.message().contains(QLatin1String("is not supported")))
            throw;
        GTEST_SKIP() << e.message().toStdString();
    }
    const auto database = ReopenAccess();
    EXPECT_EQ(ShapeOf(*database, "Orders").indexes,
              (std::map<std::string, std::string>{
                  {"pk_Orders", "key:id"}, {"idx_name", "plain:name"}, {"ux_code", "unique:code"}}));
}

// Columns of a query result, typed by their field types, and every type the dialog offers.
TEST_F(TableCreatorDatabaseTest, ColumnListsBecomeAccessTables)
{
    TTableCreateHelper helper;
    helper.BuildColumnTypes(StringList{QStringLiteral("Full Name=ftWideString"), QStringLiteral("n=ftInteger"),
                                       QStringLiteral("when=ftDateTime"), QStringLiteral("ok=ftBoolean"),
                                       QStringLiteral("body=ftWideMemo"), QStringLiteral("blob=ftBlob")},
                            QStringLiteral("Access"));
    TCreateDestTableCommand command(accessExecutor, QStringLiteral("Access"));
    EXPECT_EQ(command.CreateFromColumns(QString(), QStringLiteral("Sales 2019/Q1"), helper.ColumnTypes),
              QStringLiteral("Sales_2019_Q1"));

    StringList dialogColumns;
    const QStringList typeNames = command.GetTableCreator()->GetTypeNames();
    for (int i = 0; i < typeNames.size(); ++i)
        dialogColumns.addPair(QStringLiteral("c") + QString::number(i), typeNames[i]);
    dialogColumns.add(QStringLiteral("untyped"));
    command.CreateFromColumns(QString(), QStringLiteral("AllTypes"), dialogColumns);

    const auto database = ReopenAccess();
    const TableShape sales = ShapeOf(*database, "Sales_2019_Q1");
    ASSERT_EQ(sales.columns.size(), 6u);
    EXPECT_EQ(sales.columns[0].rfind("Full_Name:Text", 0), 0u) << sales.columns[0];
    EXPECT_EQ(sales.columns[1], "n:Long Integer");
    EXPECT_EQ(sales.columns[2], "when:Date/Time");
    EXPECT_EQ(sales.columns[3], "ok:Yes/No");
    EXPECT_EQ(sales.columns[4], "body:Memo");
    EXPECT_EQ(sales.columns[5], "blob:OLE Object");

    const TableShape all = ShapeOf(*database, "AllTypes");
    ASSERT_EQ(all.columns.size(), static_cast<std::size_t>(typeNames.size() + 1));
    EXPECT_EQ(all.columns.back(), "untyped:Text:255");
    const int autoNumber = typeNames.indexOf(QStringLiteral("AutoNumber"));
    ASSERT_GE(autoNumber, 0);
    EXPECT_EQ(all.columns[static_cast<std::size_t>(autoNumber)],
              "c" + std::to_string(autoNumber) + ":Long Integer:auto");
}

// Between SQLite files the key stays AUTOINCREMENT, defaults are declared, and index names carry
// the table name.
TEST_F(TableCreatorDatabaseTest, SqliteTablesCopiedIntoSqlite)
{
    BuildSource();
    const auto sqliteDest = SqliteSide(folder.filePath(QStringLiteral("dest.db")));
    TCreateDestTableCommand command(sqliteDest->GetSqlExecutor(), QStringLiteral("Sqlite"));
    command.SetSourceDictionary(source->GetDictionary());
    command.CreateFromSourceTable(QStringLiteral("Sqlite"), QString(), QStringLiteral("Orders"), QString(),
                                  QStringLiteral("Sqlite"), QStringLiteral("Orders"));
    command.CreateIndexes();

    const auto info = sqliteDest->GetDictionary()->GetTableInfo(QString(), QStringLiteral("Orders"));
    EXPECT_EQ(info->FieldNames, source->GetDictionary()->GetTableInfo(QString(), QStringLiteral("Orders"))->FieldNames);
    EXPECT_EQ(info->FieldTypes.value(QStringLiteral("name")), QStringLiteral("varchar(50)"));
    EXPECT_EQ(info->Uniques.value(QStringLiteral("idx_name_Orders")), QStringLiteral("NON_UNIQUE"));
    EXPECT_EQ(info->Uniques.value(QStringLiteral("ux_code_Orders")), QStringLiteral("UNIQUE"));
    EXPECT_TRUE(command.GetTableCreator()->GetSql().contains(QLatin1String("AUTOINCREMENT")));

    // The declared default and the key sequence work as in the source.
    sqliteDest->GetSqlExecutor()->Execute(QStringLiteral("insert into Orders (code) values ('c1')"));
    const auto row = sqliteDest->GetDictionary()->GetTableInfo(QString(), QStringLiteral("Orders"));
    EXPECT_TRUE(TTableInfo::IsTrue(row->AutoIncrements, QStringLiteral("id")));
    EXPECT_EQ(row->Defaults.value(QStringLiteral("name")), QStringLiteral("'abc'"));
}

// A tables-to-tables item whose destination table is missing: the table is made from the source
// table at once, its indexes when the item is finished.
TEST_F(TableCreatorDatabaseTest, ItemTablesGetTheirIndexesWhenTheItemIsFinished)
{
    TRttiUtil::RegisterClass<TSqliteDateFormatParser>();
    BuildSource();
    const auto sqliteDest = SqliteSide(folder.filePath(QStringLiteral("items.db")));
    TTableSourceOptions item(source.get());
    item.SetTable(QStringLiteral("Orders"));
    TDestItemTableCreator creator(source->GetDictionary(), sqliteDest->GetSqlExecutor(), QStringLiteral("Sqlite"));
    EXPECT_EQ(creator.CreateTable(&item, QString(), QStringLiteral("Orders Copy")), QStringLiteral("Orders Copy"));

    const auto created = sqliteDest->GetDictionary()->GetTableInfo(QString(), QStringLiteral("Orders Copy"));
    EXPECT_EQ(created->FieldNames.count(), 17);
    EXPECT_TRUE(created->IndexColumns.isEmpty());

    creator.Reset();
    const auto finished = sqliteDest->GetDictionary()->GetTableInfo(QString(), QStringLiteral("Orders Copy"));
    EXPECT_EQ(finished->IndexColumns.value(QStringLiteral("idx_name_OrdersCopy")), QStringLiteral("name"));
    EXPECT_EQ(finished->IndexColumns.value(QStringLiteral("ux_code_OrdersCopy")), QStringLiteral("code"));
    // A second Reset has nothing left to create.
    EXPECT_NO_THROW(creator.Reset());
}
