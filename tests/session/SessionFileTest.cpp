// Older keys, defaults and broken session files.
#include "SessionTestEnv.h"

#include "app/UMyIniFile.h"

#include "session/UConvertSession.h"
#include "session/UConvertTypeOptions.h"
#include "session/options/UConvertMiscOptions.h"
#include "session/options/UConvertRowsSelectOptions.h"
#include "session/options/UDestBatchDBOptions.h"
#include "session/options/USourceItemsOptions.h"
#include "session/options/USourceQueryOptions.h"
#include "session/options/UTableDestOptions.h"
#include "session/options/UTableSourceOptions.h"

namespace {

// Adds one helper to the shared session environment, so each test can write its own session file
// in the INI layout the loaders read.
class SessionFileTest : public SessionTestEnv
{
protected:
    // Joins the lines with CRLF, ends the text with one more CRLF, encodes it as UTF-8 and writes
    // it under Path(name), replacing any earlier file of that name. It returns the full path.
    // Example: {"[Load]", "A=1"} becomes "[Load]\r\nA=1\r\n".
    QString WriteSession(const QString &name, const QStringList &lines)
    {
        const QString file = Path(name);
        WriteAll(file, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        return file;
    }
};

} // namespace

// The file uses the older key names Table, Columns and Fields and has no ConvertType key, so
// loading has to fall back on the .uld extension and on the older field layout.
TEST_F(SessionFileTest, OlderKeysAndSeparatorsAreRead)
{
    const QString file = WriteSession(QStringLiteral("old.uld"),
        {QStringLiteral("[Load]"), QStringLiteral("Columns=3|1"), QStringLiteral("Table=Customers"),
         QStringLiteral("DestTable=Clients"), QStringLiteral("Fields=ID,LONG,n/a|Joined,DATETIME,yyyy-mm-dd,")});
    std::unique_ptr<TTaskSession> loaded = sessionFactory->LoadSession(file);
    auto *session = dynamic_cast<TConvertSession *>(loaded.get());
    ASSERT_NE(session, nullptr);
    // The convert type comes from the extension when the file names none.
    EXPECT_EQ(session->GetTypeOptions()->ConvertType, QStringLiteral("TableToTable"));
    auto *src = dynamic_cast<TTableSourceOptions *>(session->GetCurrentSourceOptions());
    EXPECT_EQ(src->GetTable(), QStringLiteral("Customers"));
    // Columns=3|1 keeps the order given in the file, not the table's order. In a table whose
    // columns are id, name and joined, 3 gives "joined" and 1 gives "id".
    EXPECT_EQ(src->GetSelectedColumnNames(), QStringList({QStringLiteral("joined"), QStringLiteral("id")}));
    auto *dst = dynamic_cast<TTableDestOptions *>(session->GetCurrentDestOptions());
    // Three parts: name, type, NULLIF; four: name, type, date format, NULLIF.
    EXPECT_EQ(dst->GetNullIf(0), QStringLiteral("n/a"));
    EXPECT_EQ(dst->GetDateFormat(0), QString());
    EXPECT_EQ(dst->GetDateFormat(1), QStringLiteral("yyyy-mm-dd"));
    // The file has no LoadType key, so the table destination has to report Append.
    EXPECT_EQ(dst->GetLoadType(), QStringLiteral("Append"));
    // Older files have no limit key: they get 50.
    EXPECT_EQ(session->GetMiscOptions()->ErrorsToAllow, 50);
    // No log file key is present, so the log file name stays empty.
    EXPECT_TRUE(session->GetMiscOptions()->LogFile.isEmpty());
}

TEST_F(SessionFileTest, SmallOptionsReadTheirOlderForms)
{
    struct Case
    {
        const char *line;
        const char *loadType;
    };
    // The batch destination maps the numeric older forms 0 and 1 to names. A value that is already
    // a name, such as "Struct Only", is kept as written.
    for (const Case &c : {Case{"LoadType=0", "Replace"}, Case{"LoadType=1", "Append"},
                          Case{"LoadType=Struct Only", "Struct Only"}}) {
        // Each case writes batch.ula again, so each load sees only that case's single LoadType
        // line.
        const QString file = WriteSession(QStringLiteral("batch.ula"), {QStringLiteral("[Load]"), QLatin1String(c.line)});
        TDestBatchDBOptions options;
        options.LoadFromFile(file, QStringLiteral("Load"));
        EXPECT_EQ(options.LoadType, QLatin1String(c.loadType));
    }
    // Each map entry is "flag#name" and the entries are joined by "|". The flags -1 and True count
    // as included and 0 does not, so only a and c come back.
    EXPECT_EQ(TSourceItemsOptions::IncludedNamesOfTableMaps(QStringLiteral("-1#a|0#b|True#c")),
              QStringList({QStringLiteral("a"), QStringLiteral("c")}));

    const QString file = WriteSession(QStringLiteral("sql.ulq"),
        {QStringLiteral("[Load]"), QStringLiteral("Sql=select 1;{<br>}select 2;;")});
    TSourceQueryOptions query;
    query.LoadFromFile(file, QStringLiteral("Load"));
    EXPECT_EQ(query.Sql, QStringLiteral("select 1;\r\nselect 2;;"));
}

// Each case saves a table destination, reads the raw LoadType and UpdateKey values back from the
// INI file, then loads the file into a new object and compares the two objects.
TEST_F(SessionFileTest, EmptyLoadTypeIsSavedAsReplaceAndKeysFollowTheMode)
{
    struct Case
    {
        const char *loadType;
        const char *stored;
        bool hasKey;
    };
    // UpdateKey is set to ID in every case, but the test expects the key to be written only for
    // "Upsert". The modes are stored as numbers: "" becomes "1", Append becomes "0" and Upsert
    // becomes "3".
    for (const Case &c : {Case{"", "1", false}, Case{"Append", "0", false}, Case{"Upsert", "3", true}}) {
        SCOPED_TRACE(c.loadType);
        TTableDestOptions options(dest.get());
        options.SetTable(QStringLiteral("Clients"));
        options.SetLoadType(QLatin1String(c.loadType));
        options.SetUpdateKey(QStringLiteral("ID"));
        const QString file = Path(QStringLiteral("mode.uld"));
        // The file is removed first, so a key from an earlier case cannot still be present when
        // this case checks ValueExists.
        QFile::remove(file);
        options.SaveToFile(file, QStringLiteral("Load"));
        const TMyIniFile ini(file);
        EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("LoadType"), QString()), QLatin1String(c.stored));
        EXPECT_EQ(ini.ValueExists(QStringLiteral("Load"), QStringLiteral("UpdateKey")), c.hasKey);
        TTableDestOptions back(dest.get());
        back.LoadFromFile(file, QStringLiteral("Load"));
        // The reload has to give an object equal to the saved one. For "" this means reading "1"
        // back has to satisfy IsSame.
        EXPECT_TRUE(back.IsSame(&options));
    }
}

TEST_F(SessionFileTest, BrokenFilesFailClearlyAndStayUntouched)
{
    // DestFields uses ";" inside its only entry, so "ID;LONG" does not split into name and type,
    // and the load has to fail with the parse error.
    const QString badFields = WriteSession(QStringLiteral("bad.uld"),
        {QStringLiteral("[Load]"), QStringLiteral("ConvertType=TableToTable"), QStringLiteral("SourceTable=Customers"),
         QStringLiteral("DestTable=Clients"), QStringLiteral("DestFields=ID;LONG")});
    const QByteArray before = ReadAll(badFields);
    EXPECT_EQ(MessageOf([&] { sessionFactory->LoadSession(badFields); }),
              QStringLiteral("TTableDestOptions.LoadFromFile, Parse Fields Error."));
    // A failed load must not write to the file. Its bytes are compared with the copy taken before
    // the load.
    EXPECT_EQ(ReadAll(badFields), before);

    // Only the path is required in the message for a file that does not exist. The rest of the
    // wording is not checked.
    EXPECT_TRUE(MessageOf([&] { sessionFactory->LoadSession(Path(QStringLiteral("missing.uld"))); })
                    .contains(Path(QStringLiteral("missing.uld"))));

    const QString missingTable = WriteSession(QStringLiteral("gone.uld"),
        {QStringLiteral("[Load]"), QStringLiteral("SourceTable=NoSuchTable")});
    // Any exception is accepted here. The check only rules out MessageOf's marker for a call that
    // threw nothing.
    EXPECT_NE(MessageOf([&] { sessionFactory->LoadSession(missingTable); }), QStringLiteral("<no exception>"));

    // Column numbers are 1-based: a 0 would silently drop a column from the conversion.
    const QString badColumns = WriteSession(QStringLiteral("zero.uld"),
        {QStringLiteral("[Load]"), QStringLiteral("ConvertType=TableToTable"), QStringLiteral("Columns=0|1|2"),
         QStringLiteral("SourceTable=Customers")});
    // The message quotes the raw value, names the section and gives the file path in quotes.
    EXPECT_EQ(MessageOf([&] { sessionFactory->LoadSession(badColumns); }),
              QStringLiteral("Columns \"0|1|2\" is not a list of column numbers (whole numbers from 1, joined by \"|\") "
                             "in [Load] of \"") + badColumns + u'"');

    // A truncated file with nothing chosen yet still loads.
    const QString truncated = WriteSession(QStringLiteral("cut.ula"), {QStringLiteral("[Load]"), QStringLiteral("ConvertTy")});
    std::unique_ptr<TTaskSession> loaded = sessionFactory->LoadSession(truncated);
    EXPECT_EQ(dynamic_cast<TConvertSession *>(loaded.get())->GetItemCount(), 0);
}

TEST_F(SessionFileTest, ColumnSelectionBeyondTheColumnsIsDropped)
{
    // The table is set before loading, so the Columns key can be matched against the table's three
    // columns: id, name and joined.
    TTableSourceOptions options(source.get());
    options.SetTable(QStringLiteral("Customers"));
    // 9 is beyond the three columns, while 1 is in range.
    const QString file = WriteSession(QStringLiteral("cols.uld"), {QStringLiteral("[Load]"), QStringLiteral("Columns=1|9"),
                                                                  QStringLiteral("SourceTable=Customers")});
    options.LoadFromFile(file, QStringLiteral("Load"));
    // The selection is checked only after Refresh, which follows LoadFromFile.
    options.Refresh();
    // With the out-of-range 9 dropped, the test expects the selection to count as all columns
    // rather than column 1 alone.
    EXPECT_TRUE(options.IsAllColumnsSelected());
    EXPECT_EQ(options.GetSelectedColumnNames(),
              QStringList({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("joined")}));
}
