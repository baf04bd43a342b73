/*
 * Checks TSqlCreator, which builds insert, update, upsert, truncate and delete statements for a
 * TTableStruct, gives each column a parameter name and replaces parameters with literals chosen by
 * the column's class: text, number, date, boolean or large object. Bind fills the structure and
 * calls Prepare, which fixes classes and parameter names; Prepare must run again after fields or
 * number types change, and it also forgets the number notation detected per column. Literal
 * substitutes one column's value into a statement holding only its parameter.
 */
#include "ddl/USqlCreator.h"

#include "db/UTableStruct.h"
#include "db/access/UAccessDBHelper.h"
#include "db/access/UAccessDateFormatParser.h"
#include "db/sqlite/USqliteDBHelper.h"
#include "db/sqlite/USqliteDateFormatParser.h"
#include "platform/dbc/SqlLexer.h"
#include "session/URttiUtil.h"
#include "util/Exception.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace dbc;

namespace {

// One column for Bind; ftUnknown leaves the column without a FieldTypes entry.
struct Column
{
    const char *name;
    FieldType type;
};

// A creator bound to an Access table "Order Details" with the given columns; the locale is fixed
// so that number literals do not depend on the machine.
class SqlCreatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The Access and SQLite helper and date-parser classes are registered with TRttiUtil
        // before any creator is prepared, covering both kinds the tests bind.
        TRttiUtil::RegisterClass<TAccessDBHelper>();
        TRttiUtil::RegisterClass<TSqliteDBHelper>();
        TRttiUtil::RegisterClass<TAccessDateFormatParser>();
        TRttiUtil::RegisterClass<TSqliteDateFormatParser>();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Restores the C locale so a locale set inside a test, such as the German one below, does not
    // reach later tests.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    void Bind(std::initializer_list<Column> columns, const QString &kind = QStringLiteral("Access"))
    {
        table.Clear();
        table.SetDBType(kind);
        table.TableName = QStringLiteral("Order Details");
        QStringList names;
        for (const Column &c : columns) {
            names << QString::fromUtf8(c.name);
            // Columns without a type are left to DateFormats and NumberFields, as
            // ColumnClassesWithoutFieldTypes checks.
            if (c.type != ftUnknown)
                table.FieldTypes.insert(QString::fromUtf8(c.name), c.type);
        }
        table.SetFields(names);
        // A new creator for each Bind, so nothing prepared or detected for earlier columns
        // remains.
        creator = std::make_unique<TSqlCreator>();
        creator->SetTableStruct(&table);
        creator->Prepare();
    }

    // The literal that replaces column i's parameter in a statement of that parameter alone.
    QString Literal(int column, const QString &value)
    {
        const QString token = QLatin1Char(':') + creator->GetParamName(column);
        // The statement is the token alone, so the result is the literal alone: ":p_s_0" with
        // O'Brien gives 'O''Brien'.
        return creator->SubstituteValue(token, column, value);
    }

    TTableStruct table;
    std::unique_ptr<TSqlCreator> creator;
};

TEST_F(SqlCreatorTest, ParameterNamesAreUniqueAndSafe)
{
    // Characters that are not name characters become underscores or are dropped, non-ASCII letters
    // stay, and a name already taken gets a further _1, so "a_b" follows "a b" and "a.b" follows
    // both. Long names are shortened, and the second long one, sharing the first's start, ends in
    // _1.
    const std::pair<const char *, const char *> columns[] = {
        {"a b", "p_a_b_0"},
        {"a_b", "p_a_b_0_1"},
        {"a.b", "p_a_b_0_1_1"},
        {"Price/Unit", "p_Price_0"},
        {"x'y\"z", "p_x_y_z_0"},
        {"line\r\nbreak", "p_linebreak_0"},
        {"(weird):name?", "p__weird__name__0"},
        {"Price+Tax,a;b=c", "p_Price_Tax_a_b_c_0"},
        {"Gr\u00f6\u00dfe", "p_Gr\u00f6\u00dfe_0"},
        {"AVeryLongColumnNameThatGoesOnAndOn", "p_AVeryLongColumnNameThatGoe_0"},
        {"AVeryLongColumnNameThatGoesOnForever", "p_AVeryLongColumnNameThatG_1"},
    };
    QStringList names;
    for (const auto &column : columns)
        names << QString::fromUtf8(column.first);
    // Bind with no columns makes the creator; the names are then set directly and Prepare runs
    // again, since parameter names are made by Prepare.
    Bind({});
    table.SetFields(names);
    creator->Prepare();
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(creator->GetParamName(i).toStdString(), columns[i].second) << "column " << i;

    // The component layer finds exactly these parameters in the statement, in column order.
    QStringList params;
    for (int i = 0; i < names.size(); ++i)
        params << creator->GetParamName(i);
    // The lexer must find each generated name as one whole parameter, so no kept character may
    // split a name.
    EXPECT_EQ(dbc::SqlLexer::parameterNames(creator->GetInsertSql()).join(u' ').toStdString(),
              params.join(u' ').toStdString());
}

TEST_F(SqlCreatorTest, StatementTexts)
{
    Bind({{"OrderID", ftInteger}, {"Product Name", ftString}, {"Qty", ftSmallint}});
    // The key is given in lower case yet the update below filters on [OrderID], so the key name is
    // matched without regard to case.
    table.KeyField = QStringLiteral("orderid");

    EXPECT_EQ(creator->GetInsertSql(),
              QStringLiteral("insert into [Order Details] ([OrderID],[Product Name],[Qty]) \r\n"
                             "  values (:p_OrderID_0,:p_Product_Name_0,:p_Qty_0) "));
    EXPECT_EQ(creator->GetInsertSqlWithFieldNames(),
              QStringLiteral("insert into [Order Details] ([OrderID],[Product Name],[Qty]) \r\n"
                             "  values (:OrderID,:Product Name,:Qty) "));
    EXPECT_EQ(creator->GetUpdateSql(),
              QStringLiteral("update [Order Details] set [Product Name]=:p_Product_Name_0,"
                             "[Qty]=:p_Qty_0\r\nwhere [OrderID]=:p_OrderID_0 "));
    EXPECT_EQ(creator->GetTruncateSql(), QStringLiteral("truncate table [Order Details]"));
    EXPECT_EQ(creator->GetDeleteSql(), QStringLiteral("delete from [Order Details]"));
}

TEST_F(SqlCreatorTest, WriteSqlFollowsTheImportMode)
{
    Bind({{"id", ftInteger}, {"name", ftString}}, QStringLiteral("Sqlite"));
    table.KeyField = QStringLiteral("id");
    // Append and Replace both give the plain insert, "UPDATE" in capitals still picks the update,
    // and Upsert on SQLite gives INSERT OR REPLACE without the insert's trailing spaces.
    const std::pair<const char *, QString> cases[] = {
        {"Append", creator->GetInsertSql()},
        {"Replace", creator->GetInsertSql()},
        {"UPDATE", creator->GetUpdateSql()},
        {"Upsert",
         QStringLiteral("INSERT OR REPLACE INTO [Order Details] ([id],[name])\r\n"
                        "VALUES (:p_id_0,:p_name_0)")},
    };
    for (const auto &[mode, sql] : cases) {
        table.ImportMode = QString::fromUtf8(mode);
        EXPECT_EQ(creator->GetWriteSql(), sql) << mode;
    }
}

// Without a key column an update would overwrite every row of the table for each source row.
TEST_F(SqlCreatorTest, UpdateWithoutKeyColumnIsRefused)
{
    Bind({{"id", ftInteger}, {"name", ftString}});
    // An empty key and a key that names no column both throw, from GetUpdateSql and from
    // GetWriteSql in Update mode.
    for (const char *key : {"", "missing"}) {
        table.KeyField = QString::fromUtf8(key);
        EXPECT_THROW(creator->GetUpdateSql(), Exception) << key;
        table.ImportMode = QStringLiteral("Update");
        EXPECT_THROW(creator->GetWriteSql(), Exception) << key;
    }
}

TEST_F(SqlCreatorTest, LiteralsByColumnClass)
{
    Bind({{"s", ftString},
          {"n", ftInteger},
          {"f", ftFloat},
          {"d", ftDateTime},
          {"b", ftBoolean},
          {"m", ftWideMemo}});
    // Column s treats "N/A" as null, and column d reads its text as yyyymmdd.
    table.NullValues.setValue(QStringLiteral("s"), QStringLiteral("N/A"));
    table.DateFormats.setValue(QStringLiteral("d"), QStringLiteral("yyyymmdd"));
    struct Case
    {
        int column;
        const char *value;
        const char *literal;
    };
    // Text doubles its quotes and turns CR LF into two spaces; the word null, trimmed and in any
    // case, gives null while "None" stays text; empty text is '' but an empty number, date or
    // boolean is null. Numbers lose thousands commas, parentheses and a NumberLong wrapper, and
    // integers keep every digit; 1899-12-31, 1900-01-01 and an all-zero date become null.
    const Case cases[] = {
        {0, "O'Brien", "'O''Brien'"},
        {0, "NULL", "null"},
        {0, " null ", "null"},
        {0, "None", "'None'"},
        {0, "n/a", "null"}, // the column's null marker, in any case
        {0, "line\r\nbreak", "'line  break'"},
        {0, "x'&y", "'x&y'"},
        {0, "", "''"},
        {0, "it's ':p_n_0'", "'it''s '':p_n_0'''"},
        {1, "42", "42"},
        {1, "1,234", "1234"},
        {1, "(12)", "12"},
        {1, "NumberLong(42)", "42"},
        {1, "9007199254740993", "9007199254740993"}, // beyond a double's exact integers
        {1, "", "null"},
        {1, "n/a", "null"},
        {1, "--", "null"},
        {1, "NaN", "null"},
        {2, "(12.5)", "12.5"},
        {2, "0.1", "0.1"},
        {2, "-3.75", "-3.75"},
        {3, "20190307", "'2019-03-07'"},
        {3, "1899-12-31", "null"},
        {3, "1900-01-01 00:00:00", "null"},
        {3, "0000-00-00 00:00:00.0", "null"},
        {3, "n/a", "null"},
        {3, "", "null"},
        {4, "True", "1"},
        {4, "1", "1"}, // after a yes/no word, still the number
        {4, "no", "0"},
        {4, "-1", "-1"},
        {4, "", "null"},
        {4, "NULL", "null"},
        {5, "memo text", "'memo text'"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Literal(c.column, QString::fromUtf8(c.value)).toStdString(), c.literal)
            << "column " << c.column << " value " << c.value;
}

// Unquoted literals are built only from values that read as numbers: anything else would become
// SQL text.
TEST_F(SqlCreatorTest, NumberColumnsRefuseWhatIsNoNumber)
{
    Bind({{"n", ftInteger}, {"b", ftBoolean}});
    const std::pair<int, const char *> cases[] = {
        {0, "12 or 1=1"}, {0, "1); delete from x; --"}, {0, "abc"}, {0, "inf"}, {1, "maybe"}};
    // Each value must throw Exception instead of giving a literal.
    for (const auto &[column, value] : cases) {
        creator->Prepare(); // a fresh column class for each value
        EXPECT_THROW(Literal(column, QString::fromUtf8(value)), Exception) << value;
    }
}

// Under a locale with a decimal comma the literal still uses a full stop, or "12,5" would be two
// values in a values list.
TEST_F(SqlCreatorTest, NumberLiteralsIgnoreTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Bind({{"f", ftFloat}, {"g", ftFloat}});
    // Each value sits in its own column because notation is detected per column from its first
    // value: "12,5" reads as 12.5 and "1.234,5" as 1234.5.
    EXPECT_EQ(Literal(0, QStringLiteral("12,5")), QStringLiteral("12.5"));
    EXPECT_EQ(Literal(1, QStringLiteral("1.234,5")), QStringLiteral("1234.5"));
}

TEST_F(SqlCreatorTest, SubstitutionReplacesWholeTokensOnly)
{
    Bind({{"a b", ftString}, {"a_b", ftString}, {"c", ftString}});
    // "a b" took p_a_b_0, so column 1 is p_a_b_0_1, which begins with column 0's token; only whole
    // tokens may be replaced.
    ASSERT_EQ(creator->GetParamName(1), QStringLiteral("p_a_b_0_1"));

    // Column 0's value carries the other tokens; they must stay text of the value.
    QString sql = creator->GetInsertSql();
    // The later tokens in the statement survive untouched, and the tokens inside column 0's
    // literal are not replaced by the later calls, as the final statement shows.
    sql = creator->SubstituteValue(sql, 0, QStringLiteral("first :p_c_0 :p_a_b_0_1"));
    EXPECT_TRUE(sql.contains(QStringLiteral(",:p_a_b_0_1,:p_c_0)"))) << sql.toStdString();
    sql = creator->SubstituteValue(sql, 2, QStringLiteral("third"));
    sql = creator->SubstituteValue(sql, 1, QStringLiteral("second"));
    EXPECT_EQ(sql, QStringLiteral("insert into [Order Details] ([a b],[a_b],[c]) \r\n"
                                  "  values ('first :p_c_0 :p_a_b_0_1','second','third') "));
}

TEST_F(SqlCreatorTest, TokensInsideBracketedNamesStayUntouched)
{
    Bind({{"x", ftString}});
    // A token inside brackets is a column name, not a parameter, so only the one after = is
    // replaced.
    const QString sql = QStringLiteral("update [t] set [:p_x_0]=:p_x_0");
    EXPECT_EQ(creator->SubstituteValue(sql, 0, QStringLiteral("v")),
              QStringLiteral("update [t] set [:p_x_0]='v'"));
}

TEST_F(SqlCreatorTest, ColumnClassesFromFieldTypes)
{
    Bind({{"id", ftAutoInc}, {"when", ftDate}, {"photo", ftBlob}, {"note", ftMemo},
          {"name", ftWideString}, {"other", ftUnknown}});
    // ftBlob makes both flags true; a memo alone sets HasLobFields only, as the next Bind shows.
    EXPECT_TRUE(creator->HasLobFields());
    EXPECT_TRUE(creator->HasBinaryLob());
    EXPECT_EQ(creator->GetFieldType(0), ftAutoInc);
    EXPECT_EQ(creator->GetFieldType(5), ftUnknown);
    // The date column writes a date literal, the number column a bare number.
    EXPECT_EQ(Literal(1, QStringLiteral("1900-01-01")), QStringLiteral("null"));
    EXPECT_EQ(Literal(0, QStringLiteral("7")), QStringLiteral("7"));

    Bind({{"name", ftString}, {"note", ftWideMemo}});
    EXPECT_TRUE(creator->HasLobFields());
    EXPECT_FALSE(creator->HasBinaryLob());

    // Only the columns in use count.
    table.SetFields({QStringLiteral("name")});
    creator->Prepare();
    EXPECT_FALSE(creator->HasLobFields());
}

// Without field types the structure's date formats and number columns decide, and explicit
// number types win over the structure's number columns.
TEST_F(SqlCreatorTest, ColumnClassesWithoutFieldTypes)
{
    // With no types, "when" has a date format so 20190307 becomes '2019-03-07', "qty" is in
    // NumberFields and is written bare, and "price" is in neither and is quoted as text.
    Bind({{"when", ftUnknown}, {"qty", ftUnknown}, {"price", ftUnknown}});
    table.DateFormats.setValue(QStringLiteral("when"), QStringLiteral("yyyymmdd"));
    table.NumberFields << QStringLiteral("qty");
    creator->Prepare();
    EXPECT_EQ(Literal(0, QStringLiteral("20190307")), QStringLiteral("'2019-03-07'"));
    EXPECT_EQ(Literal(1, QStringLiteral("5")), QStringLiteral("5"));
    EXPECT_EQ(Literal(2, QStringLiteral("5")), QStringLiteral("'5'"));

    // Explicit types win: price as ftFloat becomes a bare number, and qty as ftString is quoted
    // though it stays in NumberFields; Prepare applies them.
    creator->SetNumberFieldTypes({{QStringLiteral("price"), ftFloat}, {QStringLiteral("qty"), ftString}});
    creator->Prepare();
    EXPECT_EQ(Literal(1, QStringLiteral("5")), QStringLiteral("'5'"));
    EXPECT_EQ(Literal(2, QStringLiteral("5")), QStringLiteral("5"));
}

// A column's number notation is detected from its first value and kept until the next Prepare.
TEST_F(SqlCreatorTest, NumberNotationIsDetectedOncePerColumn)
{
    Bind({{"n", ftFloat}});
    // The first value, "1.234,5", fixes this column to comma decimals, so the second, "2,5", reads
    // as 2.5.
    EXPECT_EQ(creator->ParseNumber(0, QStringLiteral("1.234,5"), QStringLiteral("DB")),
              QStringLiteral("1234.5"));
    EXPECT_EQ(creator->ParseNumber(0, QStringLiteral("2,5"), QStringLiteral("DB")),
              QStringLiteral("2.5"));
    // After Prepare the notation is detected again: "1,234" now reads with a thousands comma as
    // 1234.
    creator->Prepare();
    EXPECT_EQ(creator->ParseNumber(0, QStringLiteral("1,234"), QStringLiteral("DB")),
              QStringLiteral("1234"));
}

TEST_F(SqlCreatorTest, ParseDateDetectsAndKeepsTheFormat)
{
    Bind({{"d", ftDateTime}});
    // The first parse detects a format and stores it in the structure's DateFormats for d, where
    // later values of the column find it.
    EXPECT_EQ(creator->ParseDate(0, QStringLiteral("2019-03-07 10:20:30")),
              QDateTime(QDate(2019, 3, 7), QTime(10, 20, 30)));
    const QString detected = table.DateFormats.value(QStringLiteral("d"));
    EXPECT_FALSE(detected.isEmpty());
    EXPECT_EQ(creator->ParseDate(0, QStringLiteral("2020-12-31 23:59:58")),
              QDateTime(QDate(2020, 12, 31), QTime(23, 59, 58)));
    // ClearDateFormats empties the formats held by the structure, detected ones included.
    creator->ClearDateFormats();
    EXPECT_TRUE(table.DateFormats.isEmpty());
}

} // namespace
