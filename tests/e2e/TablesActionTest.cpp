// The one-command job: tables=* converts a SQLite database into a new Access file, creating the
// file, its tables and the relationships of the source's foreign keys; save_session= keeps the
// job as a session that reruns to the same contents.
#include "AccessOracle.h"
#include "QuillmoorRunTest.h"
#include "SqliteSource.h"
#include "TestPaths.h"

#include <QSet>

namespace {

// One relationship as text: "foreign(cols)->primary(cols)".
using RelationshipSet = QSet<QString>;

// Splits one CSV line: a quote toggles quoting, a doubled quote inside quotes gives one quote, and
// a comma outside quotes ends the field. Example: a,"b,""c""" gives ["a", b,"c"], the inner comma
// being kept; an empty line gives one empty field.
QStringList CsvFields(const QString &Line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < Line.size(); ++i) {
        const QChar c = Line.at(i);
        if (quoted && c == u'"' && i + 1 < Line.size() && Line.at(i + 1) == u'"') {
            field += c;
            ++i;
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c == u',' && !quoted) {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field);
    return fields;
}

// One relationship as a reader exports it: name from szRelationship, flags from grbit, and text in
// the form foreign(cols)->primary(cols).
struct RelationshipRow
{
    QString name;
    qint64 flags = 0;
    QString text;
};

// The rows of MSysRelationships as a reader lists them (mdb-export or `accessdb export`), one
// entry per relationship with its columns in order.
QList<RelationshipRow> RelationshipRows(const std::string &Command)
{
    const testcmd::CommandRun run = testcmd::runCommand(Command);
    EXPECT_EQ(run.exitCode, 0) << Command << "\n" << run.out;
    // Blank lines are dropped and the first line is taken as the header; fields are then found by
    // header name, so the reader's column order does not matter, and a missing column yields an
    // empty string.
    QStringList lines = QString::fromStdString(run.out).split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return {};
    const QStringList header = CsvFields(lines.takeFirst().trimmed());
    const auto at = [&](const QStringList &fields, const char *name) { return fields.value(header.indexOf(QLatin1String(name))); };
    // Column pairs are grouped per relationship and keyed by icolumn, so a key over several
    // columns comes out in column order whatever the order of the lines; QMap also sorts
    // relationships by name.
    QMap<QString, QMap<int, QStringList>> byName;
    QMap<QString, RelationshipRow> rows;
    for (const QString &line : lines) {
        const QStringList fields = CsvFields(line.trimmed());
        const QString name = at(fields, "szRelationship");
        byName[name][at(fields, "icolumn").toInt()] = {at(fields, "szObject"), at(fields, "szColumn"),
                                                        at(fields, "szReferencedObject"), at(fields, "szReferencedColumn")};
        // A relationship spans one line per column; its name and grbit are taken from the last of
        // those lines.
        rows[name].name = name;
        rows[name].flags = at(fields, "grbit").toLongLong();
    }
    QList<RelationshipRow> result;
    for (auto it = byName.begin(); it != byName.end(); ++it) {
        QStringList from;
        QStringList to;
        QString foreign;
        QString primary;
        // Every pair of one relationship names the same two tables, so keeping the last pair's
        // tables is enough. Example: pairs 0:(child,pid,parent,id) give "child(pid)->parent(id)".
        for (const QStringList &pair : it.value()) {
            foreign = pair.at(0);
            from.append(pair.at(1));
            primary = pair.at(2);
            to.append(pair.at(3));
        }
        RelationshipRow row = rows.value(it.key());
        row.text = foreign + QLatin1Char('(') + from.join(u',') + QStringLiteral(")->") + primary + QLatin1Char('(')
                   + to.join(u',') + QLatin1Char(')');
        result.append(row);
    }
    return result;
}

// Turning the rows into a set drops their order and any duplicates, so two readers compare equal
// when they list the same relationships.
RelationshipSet Texts(const QList<RelationshipRow> &Rows)
{
    RelationshipSet texts;
    for (const RelationshipRow &row : Rows)
        texts.insert(row.text);
    return texts;
}

// mdb-export writes the table as CSV with a header line, which is the form RelationshipRows
// parses.
std::string MdbExport(const QString &File)
{
    return "mdb-export " + testcmd::shellQuoted(File.toStdString()) + " MSysRelationships";
}

// The program's own reader is asked for CSV too, so both exports go through the same parser and
// can be compared directly.
std::string OurExport(const QString &File)
{
    return testcmd::shellQuoted(QM_BINARY_DIR "/accessdb/accessdb") + " export " + testcmd::shellQuoted(File.toStdString())
           + " MSysRelationships --format csv";
}

// The source's foreign keys in the same text form.
RelationshipSet SourceForeignKeys(const SqliteSource &Source)
{
    // Internal sqlite_ tables are skipped; each remaining table's key rows are grouped by id and
    // ordered by seq, so a multi-column key keeps its column order.
    RelationshipSet keys;
    for (const QVariantList &table : Source.Rows(QStringLiteral(
             "select name from sqlite_master where type = 'table' and name not like 'sqlite_%'"))) {
        const QString name = table.at(0).toString();
        QMap<int, QVariantList> byId;
        QMap<int, QStringList> from;
        QMap<int, QStringList> to;
        QMap<int, QString> parent;
        // "table", "from" and "to" are quoted because they are SQL keywords.
        for (const QVariantList &row : Source.Rows(QStringLiteral("select id, \"table\", \"from\", \"to\" from pragma_foreign_key_list('%1') order by id, seq").arg(name))) {
            const int id = row.at(0).toInt();
            parent[id] = row.at(1).toString();
            from[id].append(row.at(2).toString());
            to[id].append(row.at(3).toString());
        }
        for (auto it = parent.begin(); it != parent.end(); ++it) {
            // Northwind writes the parent's names as the tables spell them; the test relies on it.
            keys.insert(name + QLatin1Char('(') + from.value(it.key()).join(u',') + QStringLiteral(")->") + it.value()
                        + QLatin1Char('(') + to.value(it.key()).join(u',') + QLatin1Char(')'));
        }
    }
    return keys;
}

// Sorted by name, and with SQLite's own tables left out, so the count matches the "Succeeded"
// message.
QStringList UserTables(const SqliteSource &Source)
{
    QStringList tables;
    for (const QVariantList &row : Source.Rows(QStringLiteral(
             "select name from sqlite_master where type = 'table' and name not like 'sqlite_%' order by name")))
        tables.append(row.at(0).toString());
    return tables;
}

// Parameterized by the target file's extension, so every test runs once per Access format.
class TablesActionTest : public QuillmoorRunTest, public ::testing::WithParamInterface<const char *>
{
};

} // namespace

TEST_P(TablesActionTest, NorthwindIntoANewFileWithItsRelationships)
{
    QM_REQUIRE_FIXTURES();
    QM_REQUIRE_ORACLE();
    const QString sourceDb = Path(QStringLiteral("northwind.db"));
    SqliteSource source(sourceDb);
    // Wrapping the script in one transaction commits every insert together instead of one commit
    // per statement.
    source.Exec("begin;\n" + testpaths::northwindScript() + "\ncommit;");
    // GetParam is ".mdb" or ".accdb", giving northwind.mdb or northwind.accdb.
    const QString target = Path(QStringLiteral("northwind") + QLatin1String(GetParam()));
    const QString job = Path(QStringLiteral("northwind.ula"));

    // A single run does the whole job: creates the file, its tables and relationships, and saves
    // the session file.
    const QString log = Run({QStringLiteral("tables=*"), QStringLiteral("sqlite_database=") + sourceDb,
                             QStringLiteral("access_database=") + target, QStringLiteral("save_session=") + job});
    const QStringList messages = Messages(log);
    EXPECT_EQ(lastExitCode, 0) << log.toStdString();

    const QStringList tables = UserTables(source);
    EXPECT_TRUE(messages.contains(QStringLiteral("Succeeded %1 tables").arg(tables.count()))) << log.toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("Failed (partly) 0 tables"))) << log.toStdString();
    for (const QString &table : tables) {
        SCOPED_TRACE(table.toStdString());
        // For each source table, the target must have exactly as many columns; ASSERT_EQ inside
        // the loop stops the whole test at the first mismatch.
        const QHash<QString, QString> types = AccessOracle::ColumnTypes(AccessOracle::Table(target, table));
        const QStringList columns = source.ColumnNames(table);
        ASSERT_EQ(types.count(), columns.count());
        QStringList expected;
        // Each source row becomes text shaped for its destination type, looked up by column name
        // in declaration order; values are joined by '|'.
        for (const QVariantList &row : source.Rows(QStringLiteral("select * from [%1]").arg(table))) {
            QStringList values;
            for (int i = 0; i < row.count(); ++i)
                values.append(AccessOracle::SourceText(row.at(i), types.value(columns.at(i))));
            expected.append(values.join(u'|'));
        }
        // Sorted so the source's row order plays no part in the comparison.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(AccessOracle::Rows(target, table), expected);
    }

    const RelationshipSet keys = SourceForeignKeys(source);
    // Without keys the set comparisons below would pass trivially, empty against empty.
    ASSERT_FALSE(keys.isEmpty());
    // Relationships are checked with an independent reader and with the program's own reader; both
    // must list exactly the source's foreign keys.
    const QList<RelationshipRow> independent = RelationshipRows(MdbExport(target));
    EXPECT_EQ(Texts(independent), keys);
    EXPECT_EQ(Texts(RelationshipRows(OurExport(target))), keys);
    for (const RelationshipRow &row : independent)
        EXPECT_EQ(row.flags & 0x2, 0) << row.name.toStdString() << ": Northwind's rows satisfy every key";

    const testcmd::CommandRun check = CheckAccessFile(target);
    EXPECT_EQ(check.exitCode, 0) << check.out;

    // The saved session reruns the job into another new file with the same contents.
    ASSERT_TRUE(QFileInfo::exists(job)) << log.toStdString();
    // The rerun goes into a freshly created Access file, unlike the first run which made its own.
    const QString again = CreateAccessFile(QStringLiteral("again") + QLatin1String(GetParam()));
    const QString rerun = Run({QStringLiteral("session=") + job, QStringLiteral("sqlite_database=") + sourceDb,
                               QStringLiteral("access_database=") + again});
    EXPECT_TRUE(Messages(rerun).contains(QStringLiteral("Failed (partly) 0 tables"))) << rerun.toStdString();
    for (const QString &table : tables)
        EXPECT_EQ(AccessOracle::Rows(again, table), AccessOracle::Rows(target, table)) << table.toStdString();
    EXPECT_EQ(Texts(RelationshipRows(MdbExport(again))), keys);
}

// info.param + 1 drops the leading dot, so the instances are named mdb and accdb.
INSTANTIATE_TEST_SUITE_P(BothFormats, TablesActionTest, ::testing::Values(".mdb", ".accdb"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param + 1); });

// Row 11 of child points at a missing parent (99) while row 12 holds null, and only 11 counts as
// an orphan; kept references parent with no column, which resolves to parent's primary key id.
TEST_F(QuillmoorRunTest, AnOrphanRowLeavesItsRelationshipUnenforcedAndLogged)
{
    QM_REQUIRE_ORACLE();
    const QString sourceDb = Path(QStringLiteral("orphans.db"));
    SqliteSource source(sourceDb);
    source.Exec("create table parent (id integer primary key, name text);"
                "create table child (id integer primary key, pid integer references parent(id));"
                "create table kept (id integer primary key, pid integer references parent);"
                "insert into parent values (1, 'one'), (2, 'two');"
                "insert into child values (10, 1), (11, 99), (12, null);"
                "insert into kept values (20, 2), (21, null);");
    const QString target = Path(QStringLiteral("orphans.accdb"));

    const QString log = Run({QStringLiteral("tables=parent,child,kept"), QStringLiteral("sqlite_database=") + sourceDb,
                             QStringLiteral("access_database=") + target, QStringLiteral("loadtype=APPEND")});

    const QStringList messages = Messages(log);
    // The relationship name joins the parent and child table names, here "parentchild"; the
    // message must appear exactly once.
    EXPECT_EQ(messages.count(QStringLiteral("[info]\trelationship parentchild: child(pid) -> parent(id), created without enforcing "
                                            "referential integrity: 1 row(s) of child have no matching row in parent")),
              1)
        << log.toStdString();
    EXPECT_EQ(messages.count(QStringLiteral("[info]\trelationship parentkept: kept(pid) -> parent(id), enforced")), 1)
        << log.toStdString();
    QMap<QString, qint64> flags;
    for (const RelationshipRow &row : RelationshipRows(MdbExport(target)))
        flags.insert(row.text, row.flags);
    // The default of -1 tells a missing relationship apart from one with flags 0.
    EXPECT_EQ(flags.value(QStringLiteral("child(pid)->parent(id)"), -1), 2);
    EXPECT_EQ(flags.value(QStringLiteral("kept(pid)->parent(id)"), -1), 0);
    // Every row is there, the orphan too.
    EXPECT_EQ(AccessOracle::Rows(target, QStringLiteral("child")),
              (QStringList{QStringLiteral("10|1"), QStringLiteral("11|99"), QStringLiteral("12|<null>")}));
    const testcmd::CommandRun check = CheckAccessFile(target);
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

TEST_F(QuillmoorRunTest, TablesActionRefusesWhatItCannotDo)
{
    const QString sourceDb = Path(QStringLiteral("one.db"));
    SqliteSource source(sourceDb);
    source.Exec("create table t (id integer primary key);");
    struct Case
    {
        QStringList arguments;
        const char *message;
    };
    const QString missingFolder = Path(QStringLiteral("no/such/folder/x.accdb"));
    // Each case is an argument list and the message it must log; every one must end with exit code
    // 1.
    const QList<Case> cases{
        {{QStringLiteral("access_database=") + missingFolder}, "tables: the folder of the Access file does not exist: "},
        {{QStringLiteral("access_database=") + Path(QStringLiteral("x.xls"))}, "tables: the Access file must end in .mdb or .accdb: "},
        {{QStringLiteral("access_database=") + Path(QStringLiteral("y.mdb")), QStringLiteral("loadtype=merge")},
         "tables: unknown loadtype merge, use append, replace, update or upsert."},
        {{QStringLiteral("access_database=") + Path(QStringLiteral("z.mdb")), QStringLiteral("tables=t,nothere")},
         "tables: the source has no table nothere"},
    };
    for (const Case &c : cases) {
        QStringList arguments{QStringLiteral("sqlite_database=") + sourceDb};
        // tables=* is added only when a case names no tables, so the "nothere" case keeps its own
        // list.
        if (!c.arguments.join(u' ').contains(QLatin1String("tables=")))
            arguments.append(QStringLiteral("tables=*"));
        const QString log = Run(arguments + c.arguments);
        EXPECT_TRUE(log.contains(QLatin1String(c.message))) << c.message << "\n" << log.toStdString();
        EXPECT_EQ(lastExitCode, 1) << c.message;
    }
    // A refused job leaves nothing behind: neither the missing folder nor the x.xls and y.mdb
    // files get created.
    EXPECT_FALSE(QFileInfo::exists(missingFolder));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("x.xls"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("y.mdb")))) << "nothing is made for a job that cannot run";
    // An earlier action keeps its meaning: with sql= the tables action does not run.
    const QString script = WriteFile(QStringLiteral("s.sql"), "select 1;");
    // sql= comes first on the command line, so the sql action runs and the tables action ("Start
    // Convert") does not.
    const QString log = Run({QStringLiteral("sql=") + script, QStringLiteral("tables=*"),
                             QStringLiteral("sqlite_database=") + sourceDb,
                             QStringLiteral("access_database=") + CreateAccessFile(QStringLiteral("w.mdb"))});
    EXPECT_TRUE(log.contains(QLatin1String("end execute sql."))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("Start Convert"))) << log.toStdString();
}

// Update and upsert find each table's rows by its primary key; the saved job reruns the same
// way. A table whose key is missing or spans columns fails by name, the others still convert.
TEST_F(QuillmoorRunTest, TablesUpdateAndUpsertMatchRowsByThePrimaryKey)
{
    QM_REQUIRE_ORACLE();
    const QString sourceDb = Path(QStringLiteral("keyed.db"));
    SqliteSource source(sourceDb);
    source.Exec("create table t (id integer primary key, name text);"
                "insert into t values (1, 'a'), (2, 'b');"
                "create table nokey (a integer, b text); insert into nokey values (1, 'x');"
                "create table pair (a integer, b integer, c text, primary key (a, b)); insert into pair values (1, 1, 'x');");
    const QString target = Path(QStringLiteral("keyed.accdb"));
    const QStringList logon{QStringLiteral("sqlite_database=") + sourceDb, QStringLiteral("access_database=") + target};
    const QString job = Path(QStringLiteral("upsert.ula"));

    // The first run creates t, nokey and pair; only t's rows are checked here.
    Run(QStringList{QStringLiteral("tables=*")} + logon);
    ASSERT_EQ(lastExitCode, 0);
    ASSERT_EQ(AccessOracle::Rows(target, QStringLiteral("t")), (QStringList{QStringLiteral("1|a"), QStringLiteral("2|b")}));

    source.Exec("update t set name = 'B' where id = 2; insert into t values (3, 'c');");
    // Upsert changes row 2 and adds row 3; the job is saved with loadtype=upsert.
    QString log = Run(QStringList{QStringLiteral("tables=t"), QStringLiteral("loadtype=upsert"), QStringLiteral("save_session=") + job} + logon);
    EXPECT_EQ(lastExitCode, 0) << log.toStdString();
    EXPECT_EQ(AccessOracle::Rows(target, QStringLiteral("t")),
              (QStringList{QStringLiteral("1|a"), QStringLiteral("2|B"), QStringLiteral("3|c")}));

    source.Exec("update t set name = 'A' where id = 1; insert into t values (4, 'd');");
    // Update changes row 1 but does not add source row 4.
    log = Run(QStringList{QStringLiteral("tables=t"), QStringLiteral("loadtype=update")} + logon);
    EXPECT_EQ(lastExitCode, 0) << log.toStdString();
    EXPECT_EQ(AccessOracle::Rows(target, QStringLiteral("t")),
              (QStringList{QStringLiteral("1|A"), QStringLiteral("2|B"), QStringLiteral("3|c")}))
        << "update changes rows, adds none";

    source.Exec("update t set name = 'C' where id = 3;");
    // The saved upsert job changes row 3 and adds the row 4 that update skipped.
    log = RunSession(job);
    EXPECT_EQ(lastExitCode, 0) << log.toStdString();
    EXPECT_EQ(AccessOracle::Rows(target, QStringLiteral("t")),
              (QStringList{QStringLiteral("1|A"), QStringLiteral("2|B"), QStringLiteral("3|C"), QStringLiteral("4|d")}))
        << "the saved job upserts again";

    source.Exec("update t set name = 'b2' where id = 2;");
    // With tables=* the keyless nokey and two-column-key pair tables fail by name, so the exit
    // code is 1, while t is still upserted.
    log = Run(QStringList{QStringLiteral("tables=*"), QStringLiteral("loadtype=upsert")} + logon);
    EXPECT_EQ(lastExitCode, 1) << log.toStdString();
    EXPECT_TRUE(log.contains(QLatin1String("Upsert of \"nokey\" finds rows by the table's primary key, and the table has none")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QLatin1String("Upsert of \"pair\" finds rows by a primary key of one column, and the table's has 2 (a, b)")))
        << log.toStdString();
    // value(1) is the second listed row, id 2 among ids 1 to 4.
    EXPECT_EQ(AccessOracle::Rows(target, QStringLiteral("t")).value(1), QStringLiteral("2|b2"));
    // nokey still holds only the row from the first conversion.
    EXPECT_EQ(AccessOracle::Rows(target, QStringLiteral("nokey")), QStringList{QStringLiteral("1|x")});
    EXPECT_EQ(CheckAccessFile(target).exitCode, 0);
}
