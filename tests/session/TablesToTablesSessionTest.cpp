// A hand-written tables-to-tables session logged on from its own sections and configured item
// by item against real SQLite and Access files.
#include "SessionTestEnv.h"

#include "db/UDBDictionary.h"
#include "session/UConvertSession.h"
#include "session/options/UConvertMiscOptions.h"
#include "session/options/UItemTableCreator.h"
#include "session/options/UNItemDestSetOptions.h"
#include "session/options/UNToNItemMapOptions.h"
#include "session/options/USchemaContainOptions.h"
#include "session/options/USourceOptions.h"
#include "session/options/UTableDestOptions.h"
#include "session/options/UTableItemMapDestColumnOptions.h"
#include "session/options/UTableSourceOptions.h"

namespace {

// Creates the destination table with one text column per source column, the way a plain
// creator would; the real creators map types, which is not what these tests are about.
class TextTableCreator : public TItemTableCreator
{
public:
    TextTableCreator(TDBObjectFactory *Dest, accessdb::Writer *Writer) : FDest(Dest), FWriter(Writer) {}

    QString CreateTable(TSourceOptions *Source, const QString &, const QString &Name) override
    {
        {
            accessdb::TableSpec table{Name.toStdString(), {}, {}};
            for (const QString &column : Source->GetColumnNames())
                table.columns.push_back({column.toStdString(), accessdb::ColumnType::Text, 255});
            FDest->GetConnection()->disconnect();
            FWriter->createTable(table);
            FWriter->commit();
        }
        FDest->GetConnection()->connect();
        Created.append(Name);
        return Name;
    }

    QStringList Created;

private:
    TDBObjectFactory *FDest;
    accessdb::Writer *FWriter;
};

class TablesToTablesSessionTest : public SessionTestEnv
{
protected:
    void SetUp() override
    {
        SessionTestEnv::SetUp();
        creator = std::make_unique<TextTableCreator>(dest.get(), accessWriter.get());
        TItemTableCreator::SetDefault(creator.get());
        sessionFile = Path(QStringLiteral("handwritten.ula"));
        QByteArray text = Expected(QStringLiteral("handwritten.ula"));
        text.replace("@DIR@", dir.path().toUtf8());
        WriteAll(sessionFile, text);
        // Log on as the command line does: from the session's own sections, on fresh sides.
        source = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
        dest = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
        creator = std::make_unique<TextTableCreator>(dest.get(), accessWriter.get());
        TItemTableCreator::SetDefault(creator.get());
        ASSERT_TRUE(source->GetLogon()->LogonFromIni(sessionFile, QStringLiteral("SourceDB")));
        ASSERT_TRUE(dest->GetLogon()->LogonFromIni(sessionFile, QStringLiteral("TargetDB")));
        SourceDBObjectFactory = source.get();
        DestDBObjectFactory = dest.get();
    }

    void TearDown() override
    {
        TItemTableCreator::SetDefault(nullptr);
        SessionTestEnv::TearDown();
    }

    std::unique_ptr<TextTableCreator> creator;
    QString sessionFile;
};

} // namespace

TEST_F(TablesToTablesSessionTest, ConfiguresEveryIncludedItem)
{
    std::unique_ptr<TTaskSession> loaded = sessionFactory->LoadSession(sessionFile);
    auto *session = dynamic_cast<TConvertSession *>(loaded.get());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetMiscOptions()->ErrorsToAllow, 10);
    // The excluded pair is dropped on loading.
    ASSERT_EQ(session->GetItemCount(), 3);
    auto *contain = dynamic_cast<TSchemaContainOptions *>(
        dynamic_cast<TNItemDestSetOptions *>(session->GetDestSetOptions())->GetContain());
    EXPECT_EQ(contain->GetLoadType(), QStringLiteral("Replace"));

    struct Item
    {
        const char *source;
        const char *dest;
        QStringList sourceColumns;
        QStringList destFields;
    };
    const Item items[] = {
        {"Customers", "Clients", {"id", "joined"}, {"ID", "Joined"}},
        {"Sales/2024", "Sales_2024", {"region", "amount"}, {"region", "amount"}},
        {"Products", "Products", {"code", "price"}, {"code", "price"}},
    };
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        session->ConfigOne(index);
        EXPECT_EQ(session->GetCurrentSourceName(), QLatin1String(items[index].source));
        EXPECT_EQ(session->GetCurrentDestName(), QLatin1String(items[index].dest));
        EXPECT_EQ(session->GetCurrentSourceOptions()->GetSelectedColumnNames(), items[index].sourceColumns);
        auto *tableDest = dynamic_cast<TTableDestOptions *>(session->GetCurrentDestOptions());
        EXPECT_EQ(tableDest->GetFieldNames(), items[index].destFields);
        EXPECT_EQ(tableDest->GetLoadType(), QStringLiteral("Replace"));
        session->AfterConvertOne(index);
    }
    // The missing table was created, named after the source with "_" for "/".
    // Products exists already, so its "to be created" pair writes into it, mapped by name.
    EXPECT_EQ(creator->Created, QStringList({QStringLiteral("Sales_2024")}));
    EXPECT_TRUE(dest->GetDictionary()->GetTables(QString()).contains(QStringLiteral("Sales_2024"),
                                                                      Qt::CaseInsensitive));
    // The new table's fields were all mapped and the mapping remembered.
    auto *itemMap = dynamic_cast<TNToNItemMapOptions *>(session->GetItemMapOptions());
    auto *destColumns = dynamic_cast<TTableItemMapDestColumnOptions *>(itemMap->GetDestColumnOptions());
    EXPECT_EQ(destColumns->GetFieldsMaps().value(QStringLiteral("Sales/2024")),
              QStringLiteral("-1;region;region;;0|-1;amount;amount;;0"));
}

TEST_F(TablesToTablesSessionTest, AskingBeyondTheIncludedPairsFails)
{
    std::unique_ptr<TTaskSession> loaded = sessionFactory->LoadSession(sessionFile);
    auto *session = dynamic_cast<TConvertSession *>(loaded.get());
    EXPECT_EQ(MessageOf([&] { session->ConfigOne(3); }), QStringLiteral("TNToNItemMapOptions.GetOriginIndex(3)"));
}

// Without a stored mapping an item is mapped by name; with no name in common, reading every
// column would pair columns and fields by position.
TEST_F(TablesToTablesSessionTest, AnItemWithNoColumnOfAFieldsNameFails)
{
    QByteArray text = ReadAll(sessionFile);
    const qsizetype start = text.indexOf("TableMaps=");
    const qsizetype end = text.indexOf("ErrorsToAllow=");
    text.replace(start, end - start, "TableMaps=-1;Products;Clients\r\n");
    const QString file = Path(QStringLiteral("nonames.ula"));
    WriteAll(file, text);
    std::unique_ptr<TTaskSession> loaded = sessionFactory->LoadSession(file);
    auto *session = dynamic_cast<TConvertSession *>(loaded.get());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(MessageOf([&] { session->ConfigOne(0); }),
              QStringLiteral("No column of \"Products\" has a field of the same name in \"Clients\", and the session maps "
                             "none of its columns"));
}
