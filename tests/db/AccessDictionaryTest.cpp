// The Access side on databases made by Access itself (shared fixtures).
#include "db/UDBDictionary.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/UTableInfo.h"
#include "db/access/UAccessDBClassInit.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "platform/dbc/Connection.h"
#include "util/StringList.h"

#include "TestPaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder and one factory for the Access side, built after the
// SQLite and Access classes are registered.
class AccessDictionaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterSqliteDBClasses();
        RegisterAccessDBClasses();
        factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
    }

    // Logs the side on to a copy of a fixture database, as the command line would.
    void Open(const QString &fixture)
    {
        // Works on a copy in the temporary folder so the shared fixture is never changed. The copy
        // is given owner read and write permission whatever the source file's mode.
        const QString copy = dir.filePath(fixture);
        ASSERT_TRUE(QFile::copy(testpaths::fixturesDir() + QStringLiteral("/access/") + fixture, copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        // Logs on with a single access_database= parameter naming the copy. A failed logon is a
        // fatal failure and ends Open.
        ASSERT_TRUE(factory->GetLogon()->LogonFromParams(
            StringList({QStringLiteral("access_database=") + copy})));
    }

    TDBDictionary &Dictionary() { return *factory->GetDictionary(); }

    QTemporaryDir dir;
    std::unique_ptr<TDBObjectFactory> factory;
};

} // namespace

TEST_F(AccessDictionaryTest, TablesOfJetAndAceFiles)
{
    QM_REQUIRE_FIXTURES();
    for (const QString &fixture : {QStringLiteral("testV2000.mdb"), QStringLiteral("testV2007.accdb")}) {
        // SetUp is called again for each fixture so each file gets a fresh factory. The folder is
        // shared, which works because the two file names differ.
        SetUp();
        Open(fixture);
        QStringList tables = Dictionary().GetTables(QString());
        tables.sort();
        EXPECT_EQ(tables, (QStringList{"Table1", "Table2", "Table3", "Table4"})) << fixture.toStdString();
        // The connection's DriverVersion option follows the file kind: dvAccdb for .accdb and
        // dvAuto for .mdb.
        EXPECT_EQ(factory->GetConnection()->specificOptions().value("DriverVersion"),
                  fixture.endsWith(QLatin1String(".accdb")) ? QStringLiteral("dvAccdb")
                                                            : QStringLiteral("dvAuto"));
    }
}

TEST_F(AccessDictionaryTest, PrimaryKeyFromTheCatalog)
{
    QM_REQUIRE_FIXTURES();
    Open(QStringLiteral("testV2000.mdb"));
    const std::unique_ptr<TTableInfo> info = Dictionary().GetTableInfo(QString(), QStringLiteral("Table1"));
    // Field names come back in column order, A to I.
    EXPECT_EQ(info->FieldNames.toQStringList(),
              (QStringList{"A", "B", "C", "D", "E", "F", "G", "H", "I"}));
    EXPECT_EQ(info->PrimaryKeys.names(), QStringList{"A"});
    EXPECT_TRUE(TTableInfo::IsTrue(info->PrimaryKeys, "A"));
    EXPECT_TRUE(TTableInfo::IsTrue(info->NotNulls, "I"));
    // B has an index of the same name, whose entry takes the place of the column's.
    EXPECT_EQ(info->Uniques.value("C"), QStringLiteral("No"));
    EXPECT_EQ(info->Uniques.value("B"), QStringLiteral("NON_UNIQUE"));
    EXPECT_EQ(info->IndexColumns.value("B"), QStringLiteral("B"));

    const std::unique_ptr<TTableInfo> table4 = Dictionary().GetTableInfo(QString(), QStringLiteral("Table4"));
    EXPECT_EQ(table4->PrimaryKeys.names(), QStringList{"data"});
}

// The column types mdbtools reports for this table: Text (50), Text (100), Byte, Integer,
// Long Integer, Double, DateTime, Currency, Boolean.
TEST_F(AccessDictionaryTest, TypeTextsOfEveryColumnKind)
{
    QM_REQUIRE_FIXTURES();
    Open(QStringLiteral("testV2000.mdb"));
    // The expected dialect type text for each column of the mdbtools list above: Byte becomes
    // BYTE, Integer becomes SMALLINT, Long Integer becomes INTEGER and Boolean becomes BIT.
    const std::pair<const char *, const char *> expected[] = {
        {"A", "VARCHAR(50)"}, {"B", "VARCHAR(100)"}, {"C", "BYTE"},     {"D", "SMALLINT"},
        {"E", "INTEGER"},     {"F", "DOUBLE"},       {"G", "DATETIME"}, {"H", "CURRENCY"},
        {"I", "BIT"},
    };
    const StringList types = Dictionary().GetFieldDBTypes(QString(), QStringLiteral("Table1"));
    const std::unique_ptr<TTableInfo> info = Dictionary().GetTableInfo(QString(), QStringLiteral("Table1"));
    // The type list and TTableInfo.FieldTypes must give the same text, and the count check catches
    // extra columns.
    ASSERT_EQ(types.count(), int(std::size(expected)));
    for (const auto &[column, type] : expected) {
        EXPECT_EQ(types.value(column), QLatin1String(type)) << column;
        EXPECT_EQ(info->FieldTypes.value(column), QLatin1String(type)) << column;
    }
}

TEST_F(AccessDictionaryTest, IdColumnIsTakenAsKey)
{
    QM_REQUIRE_FIXTURES();
    Open(QStringLiteral("indexTestV2000.mdb"));
    const std::unique_ptr<TTableInfo> info = Dictionary().GetTableInfo(QString(), QStringLiteral("Table1"));
    EXPECT_EQ(info->PrimaryKeys.names(), QStringList{"id"});
    // The id entry in PrimaryKeys carries the value -1.
    EXPECT_EQ(info->PrimaryKeys.value("id"), QStringLiteral("-1"));
}

TEST_F(AccessDictionaryTest, UniqueIndexFields)
{
    QM_REQUIRE_FIXTURES();
    Open(QStringLiteral("test2V2000.mdb"));
    QStringList fields = Dictionary().GetUniqueIndexFields(QString(), QStringLiteral("MSP_PROJECTS"));
    // The names are sorted case-insensitively and lower-cased before comparing, so only the set of
    // two names matters, not their stored case.
    fields.sort(Qt::CaseInsensitive);
    EXPECT_EQ(fields.size(), 2);
    EXPECT_EQ(fields.join(',').toLower(), QStringLiteral("proj_id,proj_name"));
}
