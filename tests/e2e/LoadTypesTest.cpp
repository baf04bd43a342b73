// The four load types of a table session on an Access table that already holds rows: Append
// adds, Replace empties the table first, Update changes only rows whose key exists and Upsert
// changes those and inserts the others.
#include "AccessOracle.h"
#include "PeopleTable.h"
#include "QuillmoorRunTest.h"
#include "SessionFile.h"
#include "SqliteSource.h"

namespace {

// One load type and the table it should leave.
struct LoadCase
{
    const char *name;
    const char *loadType; // as stored: 0 Append, 1 Replace, 2 Update, 3 Upsert
    QList<Person> before;  // the target's rows before the run (id and name only)
    // Sorted rows as AccessOracle::Rows gives them after the run.
    QStringList expected;
};

// A target row with only id and name set, as TargetSql inserts it.
Person Existing(int Id, const char *Name)
{
    return {Id, Name, nullptr, std::nullopt, nullptr};
}

QList<LoadCase> Cases()
{
    // Builds a filter that keeps source rows whose id is in ids.
    const auto keyIn = [](QList<int> ids) { return [ids](const Person &p) { return ids.contains(p.id); }; };
    // Id 100 has no source row. It stays under Append, Update and Upsert and is gone after
    // Replace.
    const Person other = Existing(100, "other");
    return {
        {"Append", "0", {other}, PeopleTable::ExpectedRows({}, 0, {other})},
        {"ReplaceOnANonEmptyTable", "1", {other, Existing(1, "old")}, PeopleTable::ExpectedRows()},
        {"UpdateChangesOnlyExistingKeys", "2", {Existing(1, "old"), Existing(3, "old"), other},
         PeopleTable::ExpectedRows(keyIn({1, 3}), 0, {other})},
        {"UpsertUpdatesAndInserts", "3", {Existing(1, "old"), Existing(4, "old"), other},
         PeopleTable::ExpectedRows({}, 0, {other})},
    };
}

void PrintTo(const LoadCase &Case, std::ostream *Out)
{
    *Out << Case.name;
}

class LoadTypesTest : public QuillmoorRunTest, public ::testing::WithParamInterface<LoadCase>
{
};

} // namespace

TEST_P(LoadTypesTest, LeavesTheTableAsTheLoadTypeSays)
{
    QM_REQUIRE_ORACLE();
    const LoadCase &c = GetParam();
    const QString sourceDb = Path(QStringLiteral("source.db"));
    SqliteSource(sourceDb).Exec(PeopleTable::SourceSql(QStringLiteral("people")));
    const QString target = CreateAccessFile(QStringLiteral("target.mdb"));
    RunDestSql(sourceDb, target, PeopleTable::TargetSql(QStringLiteral("people"), c.before));
    SessionFile session(QStringLiteral("TableToTable"), sourceDb, target);
    session.Set(QStringLiteral("Columns"), PeopleTable::Columns())
        .Set(QStringLiteral("SourceTable"), QStringLiteral("people"))
        .Set(QStringLiteral("DestTable"), QStringLiteral("people"))
        .Set(QStringLiteral("LoadType"), QLatin1String(c.loadType))
        .Set(QStringLiteral("UpdateKey"), QStringLiteral("id"))
        .Set(QStringLiteral("DestFields"), PeopleTable::DestFields());

    const QString log = RunSession(WriteFile(QStringLiteral("people.uld"), session.Text()));

    // Five records are expected in every case, even under Update, where only two rows change in
    // the table.
    EXPECT_TRUE(Messages(log).contains(QStringLiteral("Total Convert Records: ") + QString::number(PeopleTable::Rows().count())))
        << log.toStdString();
    EXPECT_EQ(AccessOracle::Rows(target, QStringLiteral("people")), c.expected);
    const testcmd::CommandRun check = CheckAccessFile(target);
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

INSTANTIATE_TEST_SUITE_P(LoadTypes, LoadTypesTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LoadCase> &info) { return std::string(info.param.name); });
