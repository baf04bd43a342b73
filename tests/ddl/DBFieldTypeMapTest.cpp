#include "ddl/UDBFieldTypeMap.h"

#include <gtest/gtest.h>

namespace {

struct TypeCase
{
    const char *sqliteType;
    const char *accessType;
};

void PrintTo(const TypeCase &c, std::ostream *os)
{
    *os << '"' << c.sqliteType << "\" -> \"" << c.accessType << '"';
}

class SqliteToAccessTypes : public ::testing::TestWithParam<TypeCase>
{
};

TEST_P(SqliteToAccessTypes, ConvertsDeclaredType)
{
    TDBFieldTypeMap map;
    map.SetSourceKind(QStringLiteral("Sqlite"));
    map.SetDestKind(QStringLiteral("Access"));
    EXPECT_EQ(map.ConvertType(QString::fromUtf8(GetParam().sqliteType)).toStdString(),
              GetParam().accessType);
}

INSTANTIATE_TEST_SUITE_P(
    TypeTexts, SqliteToAccessTypes,
    ::testing::Values(
        // Integers of every width land in a Long.
        TypeCase{"integer", "integer"}, TypeCase{"int", "integer"}, TypeCase{"tinyint", "integer"},
        // Access NUMERIC takes no precision.
        TypeCase{"numeric", "numeric"}, TypeCase{"numeric(10,2)", "numeric"},
        TypeCase{"numeric(,)", "numeric"},
        // An 8-byte SQLite REAL keeps its precision in a Double.
        TypeCase{"real", "double"},
        // Character types keep a length below 256 and become memos from 256 on.
        TypeCase{"varchar(255)", "varchar(255)"}, TypeCase{"varchar(256)", "longchar"},
        TypeCase{"nvarchar(40)", "varchar(40)"}, TypeCase{"nvarchar(4000)", "longchar"},
        TypeCase{"char(10)", "varchar(10)"}, TypeCase{"char(300)", "longchar"},
        TypeCase{"nchar(5)", "varchar(5)"}, TypeCase{"nchar(256)", "longchar"},
        TypeCase{"varchar", "varchar(255)"}, TypeCase{"nvarchar", "varchar(255)"},
        TypeCase{"char", "varchar(255)"}, TypeCase{"nchar", "varchar(255)"},
        TypeCase{"varchar(0)", "varchar(255)"}, TypeCase{"varchar(abc)", "varchar(255)"},
        // Upper-case names keep their declared length.
        TypeCase{"VARCHAR(100)", "varchar(100)"}, TypeCase{"VARCHAR(1000)", "longchar"},
        TypeCase{"CHAR(300)", "longchar"}, TypeCase{"  Integer  ", "integer"},
        // Long texts and binaries.
        TypeCase{"text", "longchar"}, TypeCase{"ntext", "longchar"}, TypeCase{"clob", "longchar"},
        TypeCase{"blob", "longbinary"},
        TypeCase{"date", "date"}, TypeCase{"datetime", "datetime"},
        TypeCase{"boolean", "bit"}, TypeCase{"bit", "bit"},
        // Names outside the SQLite map are kept as text.
        TypeCase{"smallint", "varchar(255)"}, TypeCase{"time", "varchar(255)"},
        TypeCase{"timestamp", "varchar(255)"}, TypeCase{"", "varchar(255)"},
        // Declared 64-bit integers get a Decimal that holds every one of them; floating-point
        // names a Double; DECIMAL(p,s) the same Decimal, or a Double beyond Access's 28 digits.
        TypeCase{"bigint", "decimal(19,0)"}, TypeCase{"INT8", "decimal(19,0)"},
        TypeCase{"unsigned big int", "decimal(19,0)"}, TypeCase{"bigint(20)", "decimal(19,0)"},
        TypeCase{"double", "double"}, TypeCase{"DOUBLE PRECISION", "double"}, TypeCase{"float", "double"},
        TypeCase{"float8", "double"}, TypeCase{"float4", "double"}, TypeCase{"float(10)", "double"},
        TypeCase{"double(10,2)", "double"},
        TypeCase{"decimal(10,2)", "decimal(10,2)"}, TypeCase{"DECIMAL(10,5)", "decimal(10,5)"},
        TypeCase{"decimal(7)", "decimal(7,0)"}, TypeCase{"decimal", "double"},
        TypeCase{"decimal(30,2)", "double"}, TypeCase{"decimal(5,6)", "double"},
        // A blank before the parenthesis selects the "float " and "decimal " entries.
        TypeCase{"float (10)", "numeric"}, TypeCase{"decimal (10,2)", "numeric"},
        // Only character types keep what stands in parentheses, as their length.
        TypeCase{"int(11)", "integer"}, TypeCase{"tinyint(1)", "integer"},
        TypeCase{"datetime(6)", "datetime"}, TypeCase{"text(100)", "longchar"},
        TypeCase{"varchar2(100)", "varchar(100)"},
        TypeCase{"character varying(300)", "longchar"}));

TEST(DBFieldTypeMap, AnswersEmptyUntilBothMapsAreSelected)
{
    TDBFieldTypeMap map;
    EXPECT_TRUE(map.ConvertType(QStringLiteral("integer")).isEmpty());
    map.SetSourceKind(QStringLiteral("Sqlite"));
    EXPECT_TRUE(map.ConvertType(QStringLiteral("integer")).isEmpty());
    map.SetDestKind(QStringLiteral("Access"));
    EXPECT_EQ(map.ConvertType(QStringLiteral("integer")), QStringLiteral("integer"));
}

TEST(DBFieldTypeMap, KindSelection)
{
    struct Case
    {
        const char *kind;
        const char *normalised; // empty: the previous selection stays
        bool converts;          // whether Sqlite -> this destination answers
    };
    const Case cases[] = {
        {"Access", "access", true},
        {"SQLite", "sqlite", false},           // known kind whose map is not built
        {"Microsoft SQL Server", "mssql", false},
        {"Oracle", "oracle", false},
        {"NoSuchKind", "", true},               // unknown: Access stays selected
    };
    for (const Case &c : cases) {
        TDBFieldTypeMap map;
        map.SetSourceKind(QStringLiteral("Sqlite"));
        map.SetDestKind(QStringLiteral("Access"));
        map.SetDestKind(QString::fromUtf8(c.kind));
        const QString expectedKind =
            *c.normalised ? QString::fromUtf8(c.normalised) : QStringLiteral("access");
        EXPECT_EQ(map.DestKind(), expectedKind) << c.kind;
        EXPECT_EQ(!map.ConvertType(QStringLiteral("text")).isEmpty(), c.converts) << c.kind;
    }
}

TEST(DBFieldTypeMap, DbfSourceReadsLikeSqlite)
{
    TDBFieldTypeMap map;
    map.SetSourceKind(QStringLiteral("dbf"));
    map.SetDestKind(QStringLiteral("Access"));
    EXPECT_EQ(map.SourceKind(), QStringLiteral("dbf"));
    EXPECT_EQ(map.ConvertType(QStringLiteral("text")), QStringLiteral("longchar"));
    EXPECT_EQ(map.ConvertType(QStringLiteral("varchar(300)")), QStringLiteral("longchar"));
    EXPECT_EQ(map.ConvertType(QStringLiteral("varchar(30)")), QStringLiteral("varchar(30)"));
}

TEST(DBFieldTypeMap, ConvertTypesKeepsColumnsAndOrder)
{
    TDBFieldTypeMap map;
    map.SetSourceKind(QStringLiteral("Sqlite"));
    map.SetDestKind(QStringLiteral("Access"));
    const StringList types{"Id=integer", "Name=varchar(40)", "Notes=text", "Photo=blob"};
    const StringList converted = map.ConvertTypes(types);
    EXPECT_EQ(converted, (StringList{"Id=integer", "Name=varchar(40)", "Notes=longchar",
                                     "Photo=longbinary"}));

    // Between equal kinds nothing is converted.
    map.SetDestKind(QStringLiteral("SQLite"));
    EXPECT_EQ(map.ConvertTypes(types), types);
}

TEST(DBFieldTypeMap, IsVarcharWithLength)
{
    const std::pair<const char *, bool> cases[] = {
        {"varchar(10)", true}, {"nvarchar(MAX)", true}, {"varchar", false},
        {"char(10)", false},   {"varchar(", false},     {"VARCHAR(10)", false},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(IsVarcharWithLength(QString::fromUtf8(text)), expected) << text;
}

} // namespace
