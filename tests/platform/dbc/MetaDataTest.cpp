/*
 * Tests MetaData, which answers catalog questions about an SQLite database (tables and views,
 * columns, indexes, index columns and primary key columns) as a data set whose rows are narrowed
 * by restrictions set by field name before open. The fixture builds a small fixed schema, and each
 * test compares the rows of one kind with the expected rows. The rows helper opens a MetaData of
 * one kind, applies the restrictions, and walks it to eof, joining the chosen fields of each row.
 * The expected lists therefore also fix the row order, the letter case of names and how values are
 * written as text.
 */
#include "SqliteTestDb.h"

#include "platform/dbc/MetaData.h"
#include "util/Exception.h"

using namespace dbc;

// Each test gets a fresh database holding the schema below, so the expected rows can name every
// table and index in it.
class MetaDataTest : public SqliteTestDb
{
protected:
    // Each object is chosen to produce a particular catalog row. AUTOINCREMENT creates
    // sqlite_sequence, and the UNIQUE column gets an automatic index. The composite key on lines
    // gives two key columns, ix_expr indexes an expression rather than a column, and the view is
    // listed alongside the tables.
    void SetUp() override
    {
        SqliteTestDb::SetUp();
        exec("create table Orders (id INTEGER PRIMARY KEY AUTOINCREMENT, customer varchar(40) NOT NULL, "
             "amount decimal(10,2) default 0, note TEXT, code char(3) UNIQUE)");
        exec("create table lines (order_id INTEGER, line INTEGER, qty numeric, primary key (order_id, line))");
        exec("create index ix_cust on Orders (customer, amount desc)");
        exec("create unique index ix_expr on lines (qty + 1)");
        exec("create view big_orders as select * from Orders where amount > 100");
        exec("insert into Orders (customer) values ('a')");
    }

    /// The values of `columns` of every row of `kind`, joined by "|".
    QStringList rows(const QString &kind, const QStringList &columns,
                     const QList<QPair<QString, QString>> &restrictions = {})
    {
        // A new MetaData per call, so restrictions from an earlier call never carry over.
        MetaData md(&connection);
        md.setMetaDataKind(kind);
        for (const auto &r : restrictions)
            md.restrictions().setValue(r.first, r.second);
        md.open();
        QStringList result;
        for (; !md.eof(); md.next()) {
            QStringList values;
            for (const QString &c : columns)
                values.append(md.fieldByName(c).asString());
            result.append(values.join(u'|'));
        }
        // Every call also checks that recordCount, read after walking to eof, equals the number of
        // rows seen.
        EXPECT_EQ(md.recordCount(), result.size());
        return result;
    }
};

// Every kind must give exactly its documented field names in that order, and at least one row,
// since the schema has tables, columns, indexes and a primary key.
TEST_F(MetaDataTest, EveryKindHasItsColumns)
{
    const struct {
        const char *kind;
        QStringList columns;
    } cases[] = {
        {"Tables", {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "TABLE_TYPE"}},
        {"Columns", {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "COLUMN_NAME", "POSITION", "DATA_TYPE",
                     "DATA_LENGTH", "DATA_PRECISION", "DATA_SCALE", "NULLABLE", "DEFAULT_VALUE"}},
        {"Indexes", {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "INDEX_CATALOG", "INDEX_SCHEMA", "INDEX_NAME",
                     "UNIQUE"}},
        {"IndexColumns", {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "INDEX_CATALOG", "INDEX_SCHEMA",
                          "INDEX_NAME", "COLUMN_NAME", "COLUMN_POSITION", "SORT_ORDER"}},
        {"SpecialColumns", {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "COLUMN_NAME", "COLUMN_POSITION"}},
    };
    for (const auto &c : cases) {
        MetaData md(&connection);
        // The kind is passed in lower case, e.g. "indexcolumns", and must still be recognised.
        md.setMetaDataKind(QString::fromLatin1(c.kind).toLower()); // the kind's case does not matter
        md.open();
        EXPECT_EQ(md.fieldNames(), c.columns) << c.kind;
        EXPECT_FALSE(md.eof()) << c.kind << " has rows in this database";
    }
}

TEST_F(MetaDataTest, TablesAndViewsByType)
{
    // Rows come sorted by name without regard to case (big_orders, lines, Orders,
    // sqlite_sequence), and TABLE_SCHEMA is empty for SQLite.
    EXPECT_EQ(rows("Tables", {"TABLE_NAME", "TABLE_TYPE", "TABLE_SCHEMA"}),
              (QStringList{"big_orders|VIEW|", "lines|TABLE|", "Orders|TABLE|", "sqlite_sequence|TABLE|"}));
    // The type restriction matches "view" against "VIEW", so values are compared without regard to
    // case.
    EXPECT_EQ(rows("Tables", {"TABLE_NAME"}, {{"TABLE_TYPE", "view"}}), QStringList{"big_orders"});
    // The catalog is the database file path and the schema is empty, so both restrictions keep
    // every table while TABLE_TYPE drops the view.
    EXPECT_EQ(rows("Tables", {"TABLE_NAME"}, {{"TABLE_CATALOG", path}, {"TABLE_SCHEMA", ""}, {"TABLE_TYPE", "TABLE"}}),
              (QStringList{"lines", "Orders", "sqlite_sequence"}));
    // A catalog other than the open file matches nothing, giving an empty result rather than an
    // error.
    EXPECT_TRUE(rows("Tables", {"TABLE_NAME"}, {{"TABLE_CATALOG", "other.db"}}).isEmpty());
}

TEST_F(MetaDataTest, ColumnsGiveDeclaredTypesSizesAndNullability)
{
    // "orders" finds Orders. DATA_TYPE is the declared text, and sizes come from it: varchar(40)
    // gives length and precision 40 with scale 0, while decimal(10,2) gives length 0, precision 10
    // and scale 2. Only the NOT NULL column has NULLABLE 0, and only amount has a default, written
    // as 0.
    EXPECT_EQ(rows("Columns",
                   {"COLUMN_NAME", "POSITION", "DATA_TYPE", "DATA_LENGTH", "DATA_PRECISION", "DATA_SCALE", "NULLABLE",
                    "DEFAULT_VALUE"},
                   {{"TABLE_NAME", "orders"}}),
              (QStringList{"id|1|INTEGER|0|0|0|1|", "customer|2|varchar(40)|40|40|0|0|", "amount|3|decimal(10,2)|0|10|2|1|0",
                           "note|4|TEXT|0|0|0|1|", "code|5|char(3)|3|3|0|1|"}));
    // A view also has columns. "NOTE" matches note, which comes back in its declared case.
    EXPECT_EQ(rows("Columns", {"TABLE_NAME", "COLUMN_NAME"}, {{"TABLE_NAME", "big_orders"}, {"COLUMN_NAME", "NOTE"}}),
              QStringList{"big_orders|note"});
}

TEST_F(MetaDataTest, IndexesAndTheirColumns)
{
    // UNIQUE is the text True or False. The automatic index for the UNIQUE column is listed, and
    // the INTEGER PRIMARY KEY id has no index row.
    EXPECT_EQ(rows("Indexes", {"TABLE_NAME", "INDEX_NAME", "UNIQUE"}, {{"TABLE_NAME", "Orders"}}),
              (QStringList{"Orders|ix_cust|False", "Orders|sqlite_autoindex_Orders_1|True"}));
    // COLUMN_POSITION counts from 1 within each index, and a desc column reads as DESC.
    EXPECT_EQ(rows("IndexColumns", {"INDEX_NAME", "COLUMN_NAME", "COLUMN_POSITION", "SORT_ORDER"},
                   {{"TABLE_NAME", "Orders"}}),
              (QStringList{"ix_cust|customer|1|ASC", "ix_cust|amount|2|DESC", "sqlite_autoindex_Orders_1|code|1|ASC"}));
    // An index on an expression has no rows here, because no column name exists for the
    // expression.
    EXPECT_EQ(rows("IndexColumns", {"INDEX_NAME", "COLUMN_NAME"}, {{"TABLE_NAME", "lines"}, {"INDEX_NAME", "ix_expr"}}),
              QStringList{}) << "expressions have no column";
}

TEST_F(MetaDataTest, SpecialColumnsAreThePrimaryKeyInKeyOrder)
{
    // Without restrictions every table's primary key columns are listed in key order, with lines
    // before Orders as in the Tables order.
    EXPECT_EQ(rows("SpecialColumns", {"TABLE_NAME", "COLUMN_NAME", "COLUMN_POSITION"}),
              (QStringList{"lines|order_id|1", "lines|line|2", "Orders|id|1"}));
}

// Each wrong question raises an Exception from open rather than giving an empty result.
TEST_F(MetaDataTest, WrongQuestionsRaise)
{
    MetaData md(&connection);
    md.setMetaDataKind("Procedures");
    EXPECT_THROW(md.open(), Exception);
    md.setMetaDataKind("Tables");
    // A restriction naming a field that the kind lacks raises, even if the value would match
    // nothing.
    md.restrictions().setValue("COLUMN_NAME", "x");
    EXPECT_THROW(md.open(), Exception) << "Tables have no COLUMN_NAME";
    connection.disconnect();
    // The restriction is cleared so that only the missing connection can cause the failure checked
    // next.
    md.restrictions().clear();
    try {
        md.open();
        FAIL() << "opened without a connection";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Connection is not connected"));
    }
}
