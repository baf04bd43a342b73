// Session files written by hand or by other programs from the format's description, run by the
// real program: each runs exactly as written or fails by name, and never puts a value into
// another column's field or takes an unreadable setting as a default.
#include "AccessOracle.h"
#include "QuillmoorRunTest.h"
#include "SessionFile.h"
#include "SqliteSource.h"

namespace {

const QStringList kOld{QStringLiteral("old|old|old")};

struct MadeElsewhereCase
{
    const char *name;
    const char *file;                     // its extension gives the kind
    QList<QPair<QString, QString>> keys;  // set over the defaults of the kind, in order
    QStringList rows;                     // dst afterwards, as the independent reader sees it
    QString logged;                       // a message of the run's log ("%1" is the session file)
    QByteArray cp1252 = QByteArray();     // when set, replaces "@ANSI@" in the file's bytes
    bool bom = false;                     // the file starts with the UTF-8 byte-order mark
};

QStringList WithOld(const QStringList &Rows)
{
    QStringList rows = kOld + Rows;
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<MadeElsewhereCase> Cases()
{
    const QString written = QStringLiteral("Total Convert Records: 2");
    const auto invalid = [](const QString &Problem) {
        return QStringLiteral("[error]\tinvalid session file: %1: ") + Problem + QStringLiteral(" in [Load] of \"%1\"");
    };
    const auto refused = [](const QString &Problem) {
        return QStringLiteral("[error]\t") + Problem + QStringLiteral(" in [Load] of \"%1\"");
    };
    const QString both = WithOld({QStringLiteral("1|one|<null>"), QStringLiteral("2|two|<null>")}).join(u'\n');
    const auto rows = [](const QString &Joined) { return Joined.split(u'\n'); };
    return {
        {"AsWritten", "plain.uld", {}, rows(both), written},
        // Column 5 of a two-column table: its field must not take column 2's values.
        {"ColumnBeyondTheSourceFirst", "beyond1.uld", {{"Columns", "5|2"}}, kOld,
         QStringLiteral("Columns names column 5, beyond the 2 columns of \"src\": the destination fields take the "
                        "columns in the order the session lists them, and no other column may take that column's field")},
        // Without mapped fields the table's fields take the columns by position all the same.
        {"ColumnBeyondTheSourceNoFields", "beyond3.uld", {{"Columns", "5|2"}, {"DestFields", ""}}, kOld,
         QStringLiteral("Columns names column 5, beyond the 2 columns of \"src\"")},
        {"ColumnBeyondTheSourceLast", "beyond2.uld", {{"Columns", "1|5"}}, kOld,
         QStringLiteral("Columns names column 5, beyond the 2 columns of \"src\"")},
        {"ColumnBeyondTheSimilarTables", "beyond.uls", {{"Columns", "1|5"}}, kOld,
         QStringLiteral("Columns names column 5, beyond the 2 columns of \"src\"")},
        {"TablesAsWritten", "tables.ula", {}, rows(both), written},
        {"UnreadableTableFlag", "tableflag.ula", {{"TableMaps", "yes;src;dst"}}, kOld,
         refused(QStringLiteral("TableMaps \"yes;src;dst\" is not a list of tables (flag;source;destination, joined by \"|\")"))},
        {"UnreadableColumnFlag", "columnflag.ula", {{"FieldsMaps", "\"src=-1;id;A;;0|maybe;name;B;;0\""}}, kOld,
         refused(QStringLiteral("FieldsMaps \"\"src=-1;id;A;;0|maybe;name;B;;0\"\" is not a list of column maps "
                               "(table=flag;column;field;date format;mark, joined by \"|\")"))},
        // No column selected is every column, as the wizard's refresh has it.
        {"NoColumnsIsEveryColumn", "none.uld", {{"Columns", ""}}, rows(both), written},
        {"NoColumnsAndMoreFields", "nonemore.uld",
         {{"Columns", ""}, {"DestFields", "A;VARCHAR;;|B;VARCHAR;;|C;VARCHAR;;"}}, kOld,
         QStringLiteral("Columns selects no column of \"src\", so every column would be read, and its 2 columns do not "
                        "line up with the 3 fields the destination writes")},
        {"NoColumnsAndNoFields", "nonenone.uld", {{"Columns", ""}, {"DestFields", ""}}, kOld,
         QStringLiteral("Columns selects no column of \"src\", so every column would be read, and its 2 columns do not "
                        "line up with the 3 fields the destination writes")},
        {"UnreadableErrorLimit", "errors.uld", {{"ErrorsToAllow", "abc"}}, kOld,
         refused(QStringLiteral("ErrorsToAllow \"abc\" is not a whole number"))},
        {"LoadTypeWordInATableSession", "upsert.uld", {{"LoadType", "Upsert"}}, kOld,
         invalid(QStringLiteral("LoadType \"Upsert\" is not a load type (0 Append, 1 Replace, 2 Update, 3 Upsert)"))},
        // 7 used to leave the Replace of a new options object in force and empty the table.
        {"LoadTypeNumberBeyondTheFour", "seven.uld", {{"LoadType", "7"}}, kOld,
         invalid(QStringLiteral("LoadType \"7\" is not a load type (0 Append, 1 Replace, 2 Update, 3 Upsert)"))},
        {"UnreadableRowsChoice", "rows.uld", {{"LoadRowsType", "Some"}, {"LoadRows", "1"}}, kOld,
         refused(QStringLiteral("LoadRowsType \"Some\" is not a rows choice (All or Part)"))},
        {"RowsChoiceInAnyCase", "part.uld", {{"LoadRowsType", "PART"}, {"LoadRows", "1"}, {"SkipRows", "1"}},
         WithOld({QStringLiteral("2|two|<null>")}), QStringLiteral("Total Convert Records: 1")},
        {"UnreadableBoolean", "views.uld", {{"ShowViews", "yes"}}, kOld,
         refused(QStringLiteral("ShowViews \"yes\" is not a Boolean (1 or 0)"))},
        {"UnreadableSkip", "skip.uld", {{"LoadRowsType", "Part"}, {"SkipRows", "1.5"}}, kOld,
         refused(QStringLiteral("SkipRows \"1.5\" is not a whole number"))},
        // Without its key in the fields an update has no where part: refused, and said why.
        {"UpdateKeyNotMapped", "update.uld",
         {{"LoadType", "2"}, {"UpdateKey", "A"}, {"Columns", "2"}, {"DestFields", "B;VARCHAR;;"}}, kOld,
         QStringLiteral("The key field \"A\" of Update is a column of \"dst\" but is not mapped to a source column; "
                        "without it every row would be overwritten")},
        {"UpdateWithoutKey", "nokey.uld", {{"LoadType", "2"}}, kOld,
         QStringLiteral("Update of \"dst\" needs a key field, and UpdateKey names none")},
        {"UpsertKeyNoColumn", "upsertkey.uld", {{"LoadType", "3"}, {"UpdateKey", "Z"}}, kOld,
         QStringLiteral("The key field \"Z\" of Upsert is not a column of \"dst\"")},
        // Saved on Windows in its ANSI code page: en dash, euro sign and right quote are single
        // bytes that Latin-1 would turn into control characters.
        {"WindowsCodePage", "ansi.ulq",
         {{"Sql", "select id, name || '@ANSI@' as name from src"}},
         rows(WithOld({QString::fromUtf8("1|one\u2013\u20AC\u2019|<null>"), QString::fromUtf8("2|two\u2013\u20AC\u2019|<null>")})
                  .join(u'\n')),
         written, QByteArray("\x96\x80\x92")},
        {"Utf8WithByteOrderMark", "bom.ulq",
         {{"Sql", QString::fromUtf8("select id, name || '\u2013\u20AC\u2019' as name from src")}},
         rows(WithOld({QString::fromUtf8("1|one\u2013\u20AC\u2019|<null>"), QString::fromUtf8("2|two\u2013\u20AC\u2019|<null>")})
                  .join(u'\n')),
         written, QByteArray(), true},
    };
}

void PrintTo(const MadeElsewhereCase &Case, std::ostream *Out)
{
    *Out << Case.name;
}

class SessionFilesMadeElsewhereTest : public QuillmoorRunTest, public ::testing::WithParamInterface<MadeElsewhereCase>
{
};

} // namespace

TEST_P(SessionFilesMadeElsewhereTest, RunExactlyAsWrittenOrFailByName)
{
    QM_REQUIRE_ORACLE();
    const MadeElsewhereCase &c = GetParam();
    const QString sourceDb = Path(QStringLiteral("source.db"));
    SqliteSource(sourceDb).Exec("create table src (id integer, name text);"
                                "insert into src values (1, 'one'), (2, 'two');");
    const QString target = CreateAccessFile(QStringLiteral("target.mdb"));
    RunDestSql(sourceDb, target,
               "create table dst (A varchar(50), B varchar(50), C varchar(50));\n"
               "insert into dst values ('old', 'old', 'old');\n");

    const QString extension = QString::fromLatin1(c.file).section(u'.', -1);
    const QHash<QString, QString> kinds{{"uld", "TableToTable"}, {"ulq", "QueryToTable"},
                                        {"uls", "TableSetToTable"}, {"ula", "TableSetToTableSet"}};
    SessionFile session(kinds.value(extension), sourceDb, target);
    if (extension == QLatin1String("ula")) {
        session.Set(QStringLiteral("SelectedItems"), QStringLiteral("src"))
            .Set(QStringLiteral("LoadType"), QStringLiteral("Append"))
            .Set(QStringLiteral("TableMaps"), QStringLiteral("-1;src;dst"))
            .Set(QStringLiteral("FieldsMaps"), QStringLiteral("\"src=-1;id;A;;0|-1;name;B;;0\""));
    } else {
        if (extension == QLatin1String("uls"))
            session.Set(QStringLiteral("SelectedItems"), QStringLiteral("src"));
        session.Set(QStringLiteral("Columns"), QStringLiteral("1|2"));
        if (extension != QLatin1String("ulq"))
            session.Set(QStringLiteral("SourceTable"), QStringLiteral("src"));
        session.Set(QStringLiteral("DestTable"), QStringLiteral("dst"))
            .Set(QStringLiteral("LoadType"), QStringLiteral("0"))
            .Set(QStringLiteral("DestFields"), QStringLiteral("A;VARCHAR;;|B;VARCHAR;;"));
    }
    for (const auto &[key, value] : c.keys)
        session.Set(key, value);
    QByteArray bytes = session.Text();
    if (!c.cp1252.isEmpty())
        bytes.replace("@ANSI@", c.cp1252);
    if (c.bom)
        bytes.prepend("\xEF\xBB\xBF");
    const QString file = WriteFile(QLatin1String(c.file), bytes);

    const QString log = RunSession(file);

    QString logged = c.logged;
    logged.replace(QStringLiteral("%1"), file);
    EXPECT_FALSE(Messages(log).filter(logged).isEmpty()) << logged.toStdString() << "\n" << log.toStdString();
    EXPECT_EQ(AccessOracle::Rows(target, QStringLiteral("dst")), c.rows) << log.toStdString();
    // Running reads the file; it never rewrites it.
    EXPECT_EQ(ReadFile(file), bytes);
}

INSTANTIATE_TEST_SUITE_P(MadeElsewhere, SessionFilesMadeElsewhereTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<MadeElsewhereCase> &info) { return std::string(info.param.name); });
