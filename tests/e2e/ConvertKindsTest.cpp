// The four session kinds run unattended into Access files: a table, a query, similar tables into
// one table, and tables into tables the run creates. An independent reader checks every row.
#include "AccessOracle.h"
#include "PeopleTable.h"
#include "QuillmoorRunTest.h"
#include "SessionFile.h"
#include "SqliteSource.h"

namespace {

// One parameter of the suite: name labels the test and its printout, convertType becomes the
// session's ConvertType, and extension is the suffix of the session file written for that kind.
struct KindCase
{
    const char *name;
    const char *convertType;
    const char *extension;
    // Whether the target table people exists before the run (the tables-to-tables kind creates
    // its tables).
    bool targetExists;
    // The session's own keys, after ConvertType, SourceType and DestType.
    QList<QPair<QString, QString>> keys;
    // Destination table → its expected rows.
    QList<QPair<QString, QStringList>> expected;
};

// Keys for the kinds with one source. A Source that starts with "select" goes under Sql and
// anything else under SourceTable. LoadType 0 appends, and ErrorsToAllow 0 allows no row errors.
QList<QPair<QString, QString>> SingleTableKeys(const QString &Source)
{
    return {{QStringLiteral("Columns"), PeopleTable::Columns()},
            {Source.startsWith(QLatin1String("select")) ? QStringLiteral("Sql") : QStringLiteral("SourceTable"), Source},
            {QStringLiteral("DestTable"), QStringLiteral("people")},
            {QStringLiteral("LoadType"), QStringLiteral("0")},
            {QStringLiteral("DestFields"), PeopleTable::DestFields()},
            {QStringLiteral("ErrorsToAllow"), QStringLiteral("0")}};
}

QList<KindCase> Cases()
{
    // Mirrors the query's where clause. A NULL score is rejected, as in SQL. Of the scores 1.5,
    // 2.25, NULL, 3.0 and -0.125, only id 4 passes.
    const auto scoreAboveTwo = [](const Person &p) { return p.score && *p.score > 2; };
    QList<QPair<QString, QString>> similar = SingleTableKeys(QStringLiteral("people"));
    // SelectedItems goes first so that both source tables feed the one people table.
    similar.prepend({QStringLiteral("SelectedItems"), QStringLiteral("people,people2")});
    // people2 holds the same rows with ids 1 to 5 moved to 11 to 15. Each half comes back sorted,
    // so the joined list is sorted again to match the whole table's order.
    QStringList both = PeopleTable::ExpectedRows() + PeopleTable::ExpectedRows({}, 10);
    std::sort(both.begin(), both.end());
    return {
        {"TableToTable", "TableToTable", "uld", true, SingleTableKeys(QStringLiteral("people")),
         {{QStringLiteral("people"), PeopleTable::ExpectedRows()}}},
        // A query written over two lines, as the session file stores line breaks.
        {"QueryToTable", "QueryToTable", "ulq", true,
         SingleTableKeys(QStringLiteral("select id, name, born, score, photo{<br>}from people where score > 2")),
         {{QStringLiteral("people"), PeopleTable::ExpectedRows(scoreAboveTwo)}}},
        {"SimilarTablesToOneTable", "TableSetToTable", "uls", true, similar, {{QStringLiteral("people"), both}}},
        {"TablesToTablesItCreates", "TableSetToTableSet", "ula", false,
         {{QStringLiteral("SelectedItems"), QStringLiteral("people,people2")},
          {QStringLiteral("LoadType"), QStringLiteral("Replace")},
          {QStringLiteral("TableMaps"), QStringLiteral("-1;people;To Be Created|-1;people2;To Be Created")}},
         {{QStringLiteral("people"), PeopleTable::ExpectedRows()},
          {QStringLiteral("people2"), PeopleTable::ExpectedRows({}, 10)}}},
    };
}

// Lets googletest print a case by its name.
void PrintTo(const KindCase &Case, std::ostream *Out)
{
    *Out << Case.name;
}

class ConvertKindsTest : public QuillmoorRunTest, public ::testing::WithParamInterface<KindCase>
{
};

} // namespace

TEST_P(ConvertKindsTest, WritesEverySelectedRow)
{
    QM_REQUIRE_ORACLE();
    const KindCase &c = GetParam();
    const QString sourceDb = Path(QStringLiteral("source.db"));
    {
        SqliteSource source(sourceDb);
        // The shift keeps people2's ids clear of people's. Merging both tables into people would
        // otherwise repeat ids 1 to 5 against the target's primary key on id.
        source.Exec(PeopleTable::SourceSql(QStringLiteral("people")) + PeopleTable::SourceSql(QStringLiteral("people2"))
                    + "update people2 set id = id + 10;");
    }
    const QString target = CreateAccessFile(QStringLiteral("target.mdb"));
    // Only the tables-to-tables case starts with an empty file, so that its run must create people
    // and people2.
    if (c.targetExists)
        RunDestSql(sourceDb, target, PeopleTable::TargetSql(QStringLiteral("people")));
    SessionFile session(QLatin1String(c.convertType), sourceDb, target);
    for (const auto &key : c.keys)
        session.Set(key.first, key.second);

    // Each kind is run from a file with its own extension.
    const QString log = RunSession(WriteFile(QStringLiteral("session.") + QLatin1String(c.extension), session.Text()));

    const QStringList messages = Messages(log);
    // Both messages are checked, since the end of a run alone does not show it succeeded.
    EXPECT_TRUE(messages.contains(QStringLiteral("End Convert"))) << log.toStdString();
    EXPECT_FALSE(messages.contains(QStringLiteral("Convert Failed"))) << log.toStdString();
    // Each destination table is compared on its own. SCOPED_TRACE names the table in any failure.
    for (const auto &table : c.expected) {
        SCOPED_TRACE(table.first.toStdString());
        EXPECT_EQ(AccessOracle::Rows(target, table.first), table.second);
    }
    const testcmd::CommandRun check = CheckAccessFile(target);
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

// Test names come from KindCase::name, so each name must be unique and usable as an identifier.
INSTANTIATE_TEST_SUITE_P(Kinds, ConvertKindsTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<KindCase> &info) { return std::string(info.param.name); });
