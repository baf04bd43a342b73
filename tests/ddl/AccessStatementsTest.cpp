// The type texts and statements of this folder, run on a new Access file by the accessdb engine.
#include "db/UTableStruct.h"
#include "db/access/UAccessDBHelper.h"
#include "db/access/UAccessDateFormatParser.h"
#include "ddl/UDBFieldTypeMap.h"
#include "ddl/UFieldTypeCodeMap.h"
#include "ddl/USqlCreator.h"
#include "session/URttiUtil.h"

#include <accessdb/Database.h>
#include <accessdb/Error.h>
#include <accessdb/Statement.h>
#include <accessdb/Writer.h>

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>

using namespace dbc;

namespace {

struct Column
{
    const char *name;
    const char *sqliteType;
    FieldType type;
};

// Columns as a SQLite source declares them, with the field types its reader reports.
const Column People[] = {
    {"id", "integer", ftInteger},           {"Full Name", "varchar(40)", ftWideString},
    {"notes", "text", ftWideMemo},          {"price", "real", ftFloat},
    {"qty", "numeric(10,2)", ftFloat},      {"born", "datetime", ftDateTime},
    {"active", "boolean", ftBoolean},
};

std::string Text(const accessdb::Value &value)
{
    return std::visit(
        [](const auto &v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return "Null";
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
                return QString::number(v, 'g', QLocale::FloatingPointShortest).toStdString();
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, accessdb::Decimal>)
                return v.text;
            else if constexpr (std::is_same_v<T, accessdb::DateTime>)
                return v.text();
            else
                return "<other>";
        },
        value);
}

class AccessStatementsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TRttiUtil::RegisterClass<TAccessDBHelper>();
        TRttiUtil::RegisterClass<TAccessDateFormatParser>();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(folder.isValid());
        path = std::filesystem::path(folder.path().toStdString()) / "people.accdb";
        writer = accessdb::Writer::create(path);

        table.SetDBType(QStringLiteral("Access"));
        table.TableName = QStringLiteral("People");
        table.KeyField = QStringLiteral("ID");
        QStringList names;
        for (const Column &c : People) {
            names << QString::fromUtf8(c.name);
            table.FieldTypes.insert(QString::fromUtf8(c.name), c.type);
        }
        table.SetFields(names);
        creator.SetTableStruct(&table);
        creator.Prepare();
    }

    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The table as a destination created from the SQLite columns gets it.
    void CreateTable()
    {
        TDBFieldTypeMap map;
        map.SetSourceKind(QStringLiteral("Sqlite"));
        map.SetDestKind(QStringLiteral("Access"));
        QStringList columns;
        for (const Column &c : People)
            columns << QStringLiteral("[%1] %2").arg(QString::fromUtf8(c.name),
                                                     map.ConvertType(QString::fromUtf8(c.sqliteType)));
        Execute(QStringLiteral("create table [People] (") + columns.join(QStringLiteral(", ")) + u')');
    }

    std::int64_t Execute(const QString &sql)
    {
        accessdb::Statement statement({nullptr, writer.get()}, sql.toStdString());
        return statement.execute();
    }

    // The statement with every column's parameter replaced by the row's value as a literal.
    QString Substituted(QString sql, const QStringList &row)
    {
        for (int i = 0; i < row.size(); ++i)
            sql = creator.SubstituteValue(sql, i, row[i]);
        return sql;
    }

    std::vector<std::vector<std::string>> ReadBack()
    {
        writer->commit();
        writer.reset();
        const auto database = accessdb::Database::open(path);
        accessdb::Statement select({database.get(), nullptr}, "select * from [People] order by [id]");
        auto rows = select.query();
        std::vector<std::vector<std::string>> result;
        while (rows->next()) {
            std::vector<std::string> row;
            for (const accessdb::Value &value : rows->values())
                row.push_back(Text(value));
            result.push_back(row);
        }
        return result;
    }

    QTemporaryDir folder;
    std::filesystem::path path;
    std::unique_ptr<accessdb::Writer> writer;
    TTableStruct table;
    TSqlCreator creator;
};

TEST_F(AccessStatementsTest, RowsWrittenThroughParametersAndLiteralsReadBackExactly)
{
    CreateTable();
    const QString longText(300, u'x');

    // One row through the parameters, as the one-by-one writer binds them.
    accessdb::Statement insert({nullptr, writer.get()}, creator.GetInsertSql().toStdString());
    const QStringList first{"1", "Ann O'Brien", longText, "3.141592653589793", "12.5",
                            "2019-03-07 10:20:30", "True"};
    for (int i = 0; i < first.size(); ++i)
        insert.bindText(creator.GetParamName(i).toStdString(), first[i].toStdString());
    EXPECT_EQ(insert.execute(), 1);

    // Rows as plain text, as a script file holds them.
    EXPECT_EQ(Execute(Substituted(creator.GetInsertSql(),
                                  {"2", "Bob ':p_notes_0' [x]", "line1\r\nline2", "(2.5)", "1,234",
                                   "1899-12-31", "no"})),
              1);
    EXPECT_EQ(Execute(Substituted(creator.GetInsertSql(),
                                  {"3", "NULL", "None", "", "n/a", "2020-02-29 23:59:59", "-1"})),
              1);

    const std::vector<std::vector<std::string>> expected = {
        {"1", "Ann O'Brien", longText.toStdString(), "3.141592653589793", "12.5",
         "2019-03-07 10:20:30", "true"},
        {"2", "Bob ':p_notes_0' [x]", "line1  line2", "2.5", "1234", "Null", "false"},
        {"3", "Null", "None", "Null", "Null", "2020-02-29 23:59:59", "true"},
    };
    EXPECT_EQ(ReadBack(), expected);
}

// Every type text the maps give for an Access destination declares a column the engine accepts.
TEST_F(AccessStatementsTest, EveryMappedTypeTextDeclaresAColumn)
{
    TDBFieldTypeMap typeMap;
    typeMap.SetSourceKind(QStringLiteral("Sqlite"));
    typeMap.SetDestKind(QStringLiteral("Access"));
    QStringList typeTexts;
    for (const char *sqliteType :
         {"integer", "tinyint", "numeric(10,2)", "real", "varchar(40)", "nchar(300)", "varchar",
          "text", "blob", "date", "datetime", "boolean", "bigint", "float (10)", "int(11)"})
        typeTexts << typeMap.ConvertType(QString::fromUtf8(sqliteType));

    TFieldTypeCodeMap codeMap;
    codeMap.SetKind(QStringLiteral("Access"));
    for (int code = 0; code < FieldTypeCount; ++code)
        typeTexts << codeMap.GetTypeText(fieldTypeName(static_cast<FieldType>(code)));
    typeTexts.removeDuplicates();

    for (int i = 0; i < typeTexts.size(); ++i) {
        const QString sql = QStringLiteral("create table [t%1] ([c] %2)").arg(i).arg(typeTexts[i]);
        EXPECT_NO_THROW(Execute(sql)) << sql.toStdString();
    }
}

// The engine learns to change rows after it learns to add them; until then these statements are
// checked as texts only (SqlCreatorTest) and the tests below say why they do not run.
#define QM_SKIP_WHEN_UNSUPPORTED(statement)                                                    \
    try {                                                                                       \
        statement;                                                                              \
    } catch (const accessdb::Error &error) {                                                    \
        if (std::string(error.what()).find("is not supported") == std::string::npos)            \
            throw;                                                                              \
        GTEST_SKIP() << error.what();                                                           \
    }

TEST_F(AccessStatementsTest, UpdateByKeyChangesTheKeyedRow)
{
    CreateTable();
    for (const char *id : {"1", "2"})
        Execute(Substituted(creator.GetInsertSql(), {id, "n", "", "1", "1", "", "yes"}));
    QM_SKIP_WHEN_UNSUPPORTED(EXPECT_EQ(
        Execute(Substituted(creator.GetUpdateSql(),
                            {"2", "Cyril", "note", "0.1", "7", "2020-02-29", "0"})),
        1));
    // Empty text is a zero-length string in Access, not Null; only the keyed row changes.
    const std::vector<std::vector<std::string>> expected = {
        {"1", "n", "", "1", "1", "Null", "true"},
        {"2", "Cyril", "note", "0.1", "7", "2020-02-29 00:00:00", "false"},
    };
    EXPECT_EQ(ReadBack(), expected);
}

TEST_F(AccessStatementsTest, DeleteEmptiesTheTable)
{
    CreateTable();
    for (const char *id : {"1", "2"})
        Execute(Substituted(creator.GetInsertSql(), {id, "n", "", "1", "1", "", "yes"}));
    QM_SKIP_WHEN_UNSUPPORTED(EXPECT_EQ(Execute(creator.GetDeleteSql()), 2));
    EXPECT_TRUE(ReadBack().empty());
}

} // namespace
