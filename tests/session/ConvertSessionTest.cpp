// Convert sessions of all four kinds saved, compared with hand-written files and loaded back.
#include "SessionTestEnv.h"

#include "platform/dbc/Connection.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "session/UConvertSession.h"
#include "session/USessionSaver.h"
#include "session/UConvertTypeOptions.h"
#include "session/options/UConvertMiscOptions.h"
#include "session/options/UConvertRowsSelectOptions.h"
#include "session/options/UDestSetContainOptions.h"
#include "session/options/UNItemDestSetOptions.h"
#include "session/options/UNItemSourceSetOptions.h"
#include "session/options/UNToNItemMapOptions.h"
#include "session/options/UQuerySourceOptions.h"
#include "session/options/USchemaChoiceOptions.h"
#include "session/options/USchemaContainOptions.h"
#include "session/options/USourceItemsOptions.h"
#include "session/options/USourceSetOptions.h"
#include "session/options/UDestSetOptions.h"
#include "session/options/UTableDestOptions.h"
#include "session/options/UTableItemMapDestColumnOptions.h"
#include "session/options/UTableSourceOptions.h"

namespace {

// The fixture builds sessions through the factory inherited from SessionTestEnv. Its helpers fill
// pages with fixed values that the expected session files hold, so changing a value here means
// changing those files.
class ConvertSessionTest : public SessionTestEnv
{
protected:
    // The convert type text is first parsed into type options, and the factory chooses the
    // session's pages from them. The caller owns the returned session.
    std::unique_ptr<TConvertSession> NewSession(const QString &convertType)
    {
        return sessionFactory->NewSession(*TConvertTypeOptions::CreateFromConvertType(convertType));
    }

    // The dynamic_cast gives null when the current source page is not a table source, as for
    // QueryToTable, so call it only on sessions whose source is a table.
    static TTableSourceOptions *TableSource(TConvertSession &session)
    {
        return dynamic_cast<TTableSourceOptions *>(session.GetCurrentSourceOptions());
    }

    // Returns null unless the destination page is a single table, so use it only for convert types
    // ending in "ToTable".
    static TTableDestOptions *TableDest(TConvertSession &session)
    {
        return dynamic_cast<TTableDestOptions *>(session.GetCurrentDestOptions());
    }

    // Customers' id and joined into Clients' ID and Joined, upserted on ID.
    static void FillTableDestination(TConvertSession &session)
    {
        // tabletotable.uld, querytotable.ulq and similar.uls all hold these destination values.
        // The table, load type and update key are set before AfterLoad, and the fields are added
        // after it.
        TTableDestOptions *dest = TableDest(session);
        dest->SetTable(QStringLiteral("Clients"));
        dest->SetLoadType(QStringLiteral("Upsert"));
        dest->SetUpdateKey(QStringLiteral("ID"));
        dest->AfterLoad();
        dest->AddField({QStringLiteral("ID"), QString(), QStringLiteral("n/a"), false});
        dest->AddField({QStringLiteral("Joined"), QStringLiteral("yyyy-mm-dd hh:nn:ss"), QString(), false});
    }

    // Only the TableToTable test uses these values. The log path has a space and backslashes, so
    // the round trip also checks that such a path comes back unchanged.
    static void FillRowsAndMisc(TConvertSession &session)
    {
        session.GetRowsSelectOptions()->LoadRowsType = QStringLiteral("Part");
        session.GetRowsSelectOptions()->LoadRows = 5;
        session.GetRowsSelectOptions()->SkipRows = 2;
        session.GetMiscOptions()->ErrorsToAllow = 3;
        session.GetMiscOptions()->LogFile = QStringLiteral("C:\\logs\\run 1.log");
    }

    // Saves, compares the bytes with the expected file, loads through the factory and compares.
    void ExpectRoundTrip(TConvertSession &session, const QString &expectedName)
    {
        const QString file = Path(expectedName);
        session.SaveToFile(file);
        // Streaming the actual file text on failure shows it next to the expected file.
        EXPECT_EQ(ReadAll(file), Expected(expectedName)) << ReadAll(file).toStdString();
        // A successful save must clear the modified flag.
        EXPECT_FALSE(session.IsModified());

        // LoadSession gets only a path, so the saved file itself must say which kind of session it
        // is. IsSame is checked in both directions so that settings present on only one side are
        // caught.
        std::unique_ptr<TTaskSession> loaded = sessionFactory->LoadSession(file);
        EXPECT_TRUE(session.IsSame(loaded.get()));
        EXPECT_TRUE(loaded->IsSame(&session));
        EXPECT_EQ(loaded->GetFileName(), file);
    }
};

} // namespace

TEST_F(ConvertSessionTest, TableToTableRoundTrip)
{
    auto session = NewSession(QStringLiteral("TableToTable"));
    TTableSourceOptions *src = TableSource(*session);
    src->SetTable(QStringLiteral("Customers"));
    src->AfterLoad();
    // Columns 0 and 2 of Customers are id and joined, as the select SQL below shows.
    src->SelectColumn(0);
    src->SelectColumn(2);
    FillTableDestination(*session);
    FillRowsAndMisc(*session);
    ExpectRoundTrip(*session, QStringLiteral("tabletotable.uld"));
    // Checked after the round trip, so saving left the source selection intact. The count of 2
    // rests on the rows the test environment puts into Customers.
    EXPECT_EQ(src->GetSelectSql(), QStringLiteral("select [id],[joined] from [Customers]"));
    EXPECT_EQ(src->GetPreviewRows().count(), 2);
}

TEST_F(ConvertSessionTest, QueryToTableRoundTrip)
{
    auto session = NewSession(QStringLiteral("QueryToTable"));
    auto *query = dynamic_cast<TQuerySourceOptions *>(session->GetCurrentSourceOptions());
    ASSERT_NE(query, nullptr);
    // The SQL spans a CRLF line break and ends in a semicolon, and Refresh derives the selected
    // column names from it.
    query->SetSql(QStringLiteral("select id, joined\r\nfrom Customers;"));
    query->Refresh();
    EXPECT_EQ(query->GetSelectedColumnNames(), QStringList({QStringLiteral("id"), QStringLiteral("joined")}));
    FillTableDestination(*session);
    ExpectRoundTrip(*session, QStringLiteral("querytotable.ulq"));
}

TEST_F(ConvertSessionTest, SimilarTablesToOneTableRoundTrip)
{
    auto session = NewSession(QStringLiteral("TableSetToTable"));
    auto *sources = dynamic_cast<TNItemSourceSetOptions *>(session->GetSourceSetOptions());
    ASSERT_NE(sources, nullptr);
    auto *choice = dynamic_cast<TSchemaChoiceOptions *>(sources->GetChoice());
    // The item list is set directly instead of being read from the schema. The slash in
    // "Sales/2024" has to survive saving.
    choice->GetItemsOptions()->FItems = StringList({QStringLiteral("Customers"), QStringLiteral("Sales/2024")});
    sources->SelectItem(0);
    FillTableDestination(*session);
    ExpectRoundTrip(*session, QStringLiteral("similar.uls"));
    // The count is 2 while only item 0 was selected, so it counts the listed items, not just the
    // selected ones.
    EXPECT_EQ(session->GetItemCount(), 2);
}

TEST_F(ConvertSessionTest, TablesToTablesRoundTrip)
{
    auto session = NewSession(QStringLiteral("TableSetToTableSet"));
    auto *sources = dynamic_cast<TNItemSourceSetOptions *>(session->GetSourceSetOptions());
    auto *choice = dynamic_cast<TSchemaChoiceOptions *>(sources->GetChoice());
    choice->GetItemsOptions()->FItems = StringList({QStringLiteral("Customers"), QStringLiteral("Products")});
    sources->SelectItem(0);
    auto *dests = dynamic_cast<TNItemDestSetOptions *>(session->GetDestSetOptions());
    dynamic_cast<TSchemaContainOptions *>(dests->GetContain())->SetLoadType(QStringLiteral("Append"));
    auto *itemMap = dynamic_cast<TNToNItemMapOptions *>(session->GetItemMapOptions());
    // The middle pair is excluded (false) and names a source that is not in the item list.
    itemMap->GetItems() = {{true, QStringLiteral("Customers"), QStringLiteral("Clients")},
                           {false, QStringLiteral("Orders"), QStringLiteral("to be created")},
                           {true, QStringLiteral("Products"), QStringLiteral("Products")}};
    // The field map is keyed by source table and stored as one text value, which the expected file
    // holds verbatim.
    dynamic_cast<TTableItemMapDestColumnOptions *>(itemMap->GetDestColumnOptions())
        ->GetFieldsMaps()
        .setValue(QStringLiteral("Customers"), QStringLiteral("-1;id;ID;;0|0;name;;;0|-1;joined;Joined;auto detect;0"));

    const QString file = Path(QStringLiteral("tables.ula"));
    session->SaveToFile(file);
    EXPECT_EQ(ReadAll(file), Expected(QStringLiteral("tables.ula"))) << ReadAll(file).toStdString();

    // The excluded pair is written but not read back.
    std::unique_ptr<TTaskSession> loaded = sessionFactory->LoadSession(file);
    auto *loadedMap = dynamic_cast<TNToNItemMapOptions *>(
        dynamic_cast<TConvertSession *>(loaded.get())->GetItemMapOptions());
    // Of the three pairs only two come back: the excluded Orders pair is dropped, so Products
    // moves to index 1.
    ASSERT_EQ(loadedMap->GetItems().count(), 2);
    EXPECT_EQ(loadedMap->GetItems().at(1).SourceName, QStringLiteral("Products"));
    // Removing the excluded pair from the original gives both maps the same two pairs before they
    // are compared.
    itemMap->GetItems().removeAt(1);
    EXPECT_TRUE(session->IsSame(loaded.get()));
}

// The first save creates the file. The second save finds it already there and leaves its old bytes
// in a ".bak" file beside it.
TEST_F(ConvertSessionTest, SavingOverAFileKeepsTheOldOneAsBackup)
{
    auto session = NewSession(QStringLiteral("TableToTable"));
    TableSource(*session)->SetTable(QStringLiteral("Customers"));
    const QString file = Path(QStringLiteral("backup.uld"));
    session->SaveToFile(file);
    const QByteArray first = ReadAll(file);
    // Changing any single option marks the saved session modified again.
    session->GetMiscOptions()->ErrorsToAllow = 7;
    EXPECT_TRUE(session->IsModified());
    session->SaveToFile(file);
    EXPECT_EQ(ReadAll(file + QStringLiteral(".bak")), first);
    EXPECT_NE(ReadAll(file), first);
    EXPECT_FALSE(session->IsModified());
}

// A new session counts as modified at once. A single-table session is never empty, while set
// sessions are empty until items are chosen.
TEST_F(ConvertSessionTest, NewSessionsAreEmptyOnlyWithoutItems)
{
    auto table = NewSession(QStringLiteral("TableToTable"));
    EXPECT_FALSE(table->IsEmpty());
    EXPECT_TRUE(table->IsModified());
    auto tables = NewSession(QStringLiteral("TableSetToTableSet"));
    EXPECT_TRUE(tables->IsEmpty());
    auto similar = NewSession(QStringLiteral("TableSetToTable"));
    EXPECT_TRUE(similar->IsEmpty());
    // From and To parts are joined by CRLF, and the table names are empty because none was chosen
    // yet.
    EXPECT_EQ(table->GetDescription(),
              QStringLiteral("From : DB: ") + source->GetConnection()->database()
                  + QStringLiteral(", Table: \r\nTo : DB: ") + accessFile + QStringLiteral(", Table: "));
}

TEST_F(ConvertSessionTest, SaveDecisionsAndNames)
{
    auto table = NewSession(QStringLiteral("TableToTable"));
    // A modified, non-empty session asks to be saved. An empty set session does not, even though
    // it too is new.
    EXPECT_TRUE(TSessionSaver::ShouldAskToSave(*table));
    EXPECT_FALSE(TSessionSaver::ShouldAskToSave(*NewSession(QStringLiteral("TableSetToTableSet"))));
    table->SaveToFile(Path(QStringLiteral("saved.uld")));
    EXPECT_FALSE(TSessionSaver::ShouldAskToSave(*table));
    EXPECT_EQ(TSessionSaver::DescriptionCaption(*table),
              QStringLiteral("Save Session (") + Path(QStringLiteral("saved.uld")) + QLatin1Char(')'));

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A bare name is trimmed, its inner space becomes an underscore and the extension is added, in
    // an application folder under Documents. The next line checks that this folder is created.
    EXPECT_EQ(TSessionSaver::CompleteFileName(QStringLiteral(" my table "), QStringLiteral("uld")),
              documents + QStringLiteral("/Quillmoor/my_table.uld"));
    EXPECT_TRUE(QFileInfo(documents + QStringLiteral("/Quillmoor")).isDir());
    // A name that is already a path keeps its own extension ".ula" and its space. Only bare names
    // are completed.
    EXPECT_EQ(TSessionSaver::CompleteFileName(Path(QStringLiteral("a b.ula")), QStringLiteral("uld")),
              Path(QStringLiteral("a b.ula")));
    // A name of only blanks gives an empty result, which callers can treat as no file chosen.
    EXPECT_TRUE(TSessionSaver::CompleteFileName(QStringLiteral("  "), QStringLiteral("uld")).isEmpty());
}
