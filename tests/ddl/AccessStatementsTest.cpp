// The statements this folder writes for Access, run on a new Access file through the component
// layer: a table created from a SQLite table, then rows inserted, updated, upserted and deleted
// with parameters and with literals, read back as the program reads them.
#include "DdlTestSides.h"

#include "db/UDBTableStruct.h"
#include "db/access/UAccessDBClassInit.h"
#include "db/access/UAccessDateFormatParser.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "ddl/UCreateDestTableCommand.h"
#include "ddl/UDBFieldTypeMap.h"
#include "ddl/UFieldTypeCodeMap.h"
#include "ddl/USqlCreator.h"
#include "session/URttiUtil.h"
#include "util/Exception.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ddltest;

namespace {

class AccessStatementsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterSqliteDBClasses();
        RegisterAccessDBClasses();
        TRttiUtil::RegisterClass<TAccessDateFormatParser>();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(folder.isValid());
        source = SqliteSide(folder.filePath(QStringLiteral("source.db")));
        dest = AccessSide(folder.filePath(QStringLiteral("people.accdb")));
    }

    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The destination table made by the program from a SQLite table, and the SQL creator bound to
    // it the way the Access writer binds it.
    void CreatePeople()
    {
        source->GetSqlExecutor()->Execute(QStringLiteral(
            "create table People (id integer primary key autoincrement, [Full Name] varchar(40), notes text,"
            " price real, qty numeric(10,2), born datetime, day date, active boolean, big bigint, ratio double)"));
        TCreateDestTableCommand command(dest->GetSqlExecutor(), QStringLiteral("Access"));
        command.SetSourceDictionary(source->GetDictionary());
        command.CreateFromSourceTable(QStringLiteral("Sqlite"), QString(), QStringLiteral("People"), QString(),
                                      QStringLiteral("Access"), QStringLiteral("People"));
        table.SetFactory(dest.get());
        table.TableName = QStringLiteral("People");
        table.FillStruct();
        table.KeyField = QStringLiteral("ID");
        creator.SetTableStruct(&table);
        creator.Prepare();
    }

    // The statement with every column's parameter replaced by the row's value as a literal.
    QString Substituted(QString sql, const QStringList &row)
    {
        for (int i = 0; i < row.size(); ++i)
            sql = creator.SubstituteValue(sql, i, row[i]);
        return sql;
    }

    qint64 Run(const QString &sql) { return Execute(*dest, sql); }

    qint64 InsertWithParameters(const QStringList &row)
    {
        dbc::Query insert(dest->GetConnection());
        insert.setSql(creator.GetInsertSql());
        for (int i = 0; i < row.size(); ++i)
            insert.paramByName(creator.GetParamName(i)).setAsString(row[i]);
        insert.execute();
        return insert.rowsAffected();
    }

    // Update by key, and insert when the update changed nothing, as the upsert of Access does.
    void Upsert(const QStringList &row)
    {
        if (Run(Substituted(creator.GetUpdateSql(), row)) == 0)
            EXPECT_EQ(Run(Substituted(creator.GetInsertSql(), row)), 1);
    }

    QStringList People() { return Rows(*dest, QStringLiteral("select * from [People] order by [id]")); }

    QTemporaryDir folder;
    std::unique_ptr<TDBObjectFactory> source;
    std::unique_ptr<TDBObjectFactory> dest;
    TDBTableStruct table;
    TSqlCreator creator;
};

TEST_F(AccessStatementsTest, RowsWrittenThroughParametersAndLiteralsReadBackExactly)
{
    CreatePeople();
    const QString longText(300, u'x');

    // One row through the parameters, as the one-by-one writer binds them.
    EXPECT_EQ(InsertWithParameters({"1", "Ann O'Brien", longText, "3.141592653589793", "12.5",
                                    "2019-03-07 10:20:30", "2019-03-07", "True", "9223372036854775807",
                                    "1.7976931348623157e+308"}),
              1);

    // Rows as plain text, as a script file holds them.
    EXPECT_EQ(Run(Substituted(creator.GetInsertSql(), {"2", "Bob ':p_notes_0' [x]", "line1\r\nline2", "(2.5)",
                                                       "1,234", "1899-12-31", "2020-02-29", "no", "-42",
                                                       "0.1"})),
              1);
    EXPECT_EQ(Run(Substituted(creator.GetInsertSql(),
                              {"3", "NULL", "None", "", "n/a", "2020-02-29 23:59:59", "", "-1", "", "NULL"})),
              1);

    // bigint becomes a Decimal that keeps every digit of a 64-bit value, double a Double; an
    // empty text in such a number column is Null.
    EXPECT_EQ(People().join(u'\n').toStdString(),
              QStringList({"1|Ann O'Brien|" + longText
                               + "|3.141592653589793|12.5|2019-03-07 10:20:30|2019-03-07 00:00:00|True|"
                                 "9223372036854775807|1.7976931348623157e+308",
                           "2|Bob ':p_notes_0' [x]|line1  line2|2.5|1234|Null|2020-02-29 00:00:00|False|-42|0.1",
                           "3|Null|None|Null|Null|2020-02-29 23:59:59|Null|True|Null|Null"})
                  .join(u'\n')
                  .toStdString());
}

TEST_F(AccessStatementsTest, UpdateUpsertAndDeleteChangeTheKeyedRows)
{
    CreatePeople();
    for (const char *id : {"1", "2"})
        Run(Substituted(creator.GetInsertSql(), {id, "n", "", "1", "1", "", "", "yes", "", ""}));

    EXPECT_EQ(Run(Substituted(creator.GetUpdateSql(),
                              {"2", "Cyril", "note", "0.1", "7", "2020-02-29", "2020-03-01", "0", "5", "2.5"})),
              1);
    Upsert({"1", "Dora", "it's", "2", "3", "2021-01-01 08:00:00", "", "1", "", ""});
    Upsert({"3", "Eve", "new", "4", "5", "", "2022-12-31", "0", "7", "7.5"});
    // Empty text is a zero-length string in Access, not Null; only the keyed rows change.
    EXPECT_EQ(People().join(u'\n').toStdString(), QStringList({"1|Dora|it's|2|3|2021-01-01 08:00:00|Null|True|Null|Null",
                                     "2|Cyril|note|0.1|7|2020-02-29 00:00:00|2020-03-01 00:00:00|False|5|2.5",
                                     "3|Eve|new|4|5|Null|2022-12-31 00:00:00|False|7|7.5"})
                                                       .join(u'\n')
                                                       .toStdString());

    EXPECT_EQ(Run(creator.GetDeleteSql()), 3);
    EXPECT_TRUE(People().isEmpty());
}

// SQLite integers are 64-bit, Access Long Integer columns 32-bit: a value beyond that range is
// refused with its row, on both roads, and nothing is stored in its place.
TEST_F(AccessStatementsTest, IntegersBeyondLongIntegerAreRefusedNotCut)
{
    CreatePeople();
    const auto row = [](const char *id) {
        return QStringList{id, "x", "n", "1", "1", "2020-01-01", "2020-01-01", "True", "1", "1"};
    };
    for (const char *id : {"2147483648", "-2147483649", "4294967297", "9223372036854775807"}) {
        EXPECT_THROW(Run(Substituted(creator.GetInsertSql(), row(id))), Exception) << id;
        EXPECT_THROW(InsertWithParameters(row(id)), Exception) << id;
    }
    EXPECT_EQ(InsertWithParameters(row("2147483647")), 1);
    EXPECT_EQ(Run(Substituted(creator.GetInsertSql(), row("-2147483648"))), 1);
    const QString rest = QStringLiteral("|x|n|1|1|2020-01-01 00:00:00|2020-01-01 00:00:00|True|1|1");
    EXPECT_EQ(People(), QStringList({"-2147483648" + rest, "2147483647" + rest}));
}

// A SQLite blob column becomes an OLE Object column that keeps every byte value; the executors
// bind such values as bytes, never as literals.
TEST_F(AccessStatementsTest, BlobsKeepEveryByte)
{
    source->GetSqlExecutor()->Execute(QStringLiteral("create table Files (id integer, data blob, code char(8))"));
    TCreateDestTableCommand command(dest->GetSqlExecutor(), QStringLiteral("Access"));
    command.SetSourceDictionary(source->GetDictionary());
    command.CreateFromSourceTable(QStringLiteral("Sqlite"), QString(), QStringLiteral("Files"), QString(),
                                  QStringLiteral("Access"), QStringLiteral("Files"));
    table.SetFactory(dest.get());
    table.TableName = QStringLiteral("Files");
    table.FillStruct();
    creator.SetTableStruct(&table);
    creator.Prepare();

    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(static_cast<char>(b));
    dbc::Query insert(dest->GetConnection());
    insert.setSql(creator.SubstituteValue(creator.SubstituteValue(creator.GetInsertSql(), 0, QStringLiteral("1")), 2,
                                          QStringLiteral("a'b")));
    insert.paramByName(creator.GetParamName(1)).setAsBytes(bytes, creator.GetFieldType(1));
    insert.execute();
    EXPECT_EQ(insert.rowsAffected(), 1);

    dbc::Query select(dest->GetConnection());
    select.setSql(QStringLiteral("select [data], [code] from [Files]"));
    select.open();
    ASSERT_FALSE(select.eof());
    EXPECT_EQ(select.field(0).asBytes(), bytes);
    EXPECT_EQ(select.field(1).asString(), QStringLiteral("a'b"));
}

// Every type text the maps give for an Access destination declares a column the engine accepts.
TEST_F(AccessStatementsTest, EveryMappedTypeTextDeclaresAColumn)
{
    TDBFieldTypeMap typeMap;
    typeMap.SetSourceKind(QStringLiteral("Sqlite"));
    typeMap.SetDestKind(QStringLiteral("Access"));
    QStringList typeTexts;
    for (const char *sqliteType : {"integer", "tinyint", "numeric(10,2)", "real", "varchar(40)", "nchar(300)",
                                   "varchar", "text", "blob", "date", "datetime", "boolean", "bigint", "float (10)",
                                   "int(11)"})
        typeTexts << typeMap.ConvertType(QString::fromUtf8(sqliteType));

    TFieldTypeCodeMap codeMap;
    codeMap.SetKind(QStringLiteral("Access"));
    for (int code = 0; code < dbc::FieldTypeCount; ++code)
        typeTexts << codeMap.GetTypeText(dbc::fieldTypeName(static_cast<dbc::FieldType>(code)));
    typeTexts.removeDuplicates();

    for (int i = 0; i < typeTexts.size(); ++i) {
        const QString sql = QStringLiteral("create table [t%1] ([c] %2)").arg(i).arg(typeTexts[i]);
        EXPECT_NO_THROW(Run(sql)) << sql.toStdString();
    }
}

} // namespace
