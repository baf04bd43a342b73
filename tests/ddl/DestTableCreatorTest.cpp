// New tables designed in the create-table dialog: prefilled from the destination page's source
// item or empty from the object browser, created on SQLite and Access files. The dialog is played
// by the test: each opening is recorded and answered with what a user would design.
#include "DdlTestSides.h"

#include "db/UDBDictionary.h"
#include "db/UTableInfo.h"
#include "db/access/UAccessDBClassInit.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "db/sqlite/USqliteDateFormatParser.h"
#include "ddl/UCreateTableCommand.h"
#include "ddl/UDestTableCreator.h"
#include "ddl/UNewTableCreator.h"
#include "ddl/UTableCreator.h"
#include "session/URttiUtil.h"
#include "session/options/UQuerySourceOptions.h"
#include "session/options/UTableSourceOptions.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace ddltest;

namespace {

// What one opening of the dialog showed.
struct Shown
{
    QString schema;
    QString tableName;
    bool mapped = false;
    TTableInfo info;
    StringList columns;
};

// The design a dialog gives back when the user presses OK without changing anything: the shown
// definition, or the shown column rows with no keys, defaults or indexes.
void AsShown(const TCreateTableDialogRequest &request, TTableInfo &definition)
{
    if (request.TableInfo != nullptr) {
        definition = *request.TableInfo;
    } else {
        for (int i = 0; i < request.Columns.count(); ++i) {
            const QString name = request.Columns.name(i);
            definition.FieldNames.add(name);
            definition.FieldTypes.addPair(name, request.Columns.valueFromIndex(i));
        }
    }
    definition.Schema = request.Schema;
    definition.TableName = request.TableName;
}

using Answer = std::function<void(const TCreateTableDialogRequest &request, TTableInfo &definition)>;

// The dialog as the test plays it: every opening is answered with the next answer (OK with the
// design it makes); when no answer is left the user cancels.
class PlayedDialog
{
public:
    explicit PlayedDialog(std::deque<Answer> answers) : answers(std::move(answers)) {}

    TCreateTableDialog Dialog()
    {
        return {[this](const TCreateTableDialogRequest &request, TTableInfo &definition) {
                    Shown shown{request.Schema, request.TableName, request.TableInfo != nullptr, {}, request.Columns};
                    if (request.TableInfo != nullptr)
                        shown.info = *request.TableInfo;
                    openings.push_back(shown);
                    EXPECT_NE(request.Creator, nullptr);
                    if (answers.empty())
                        return false;
                    answers.front()(request, definition);
                    answers.pop_front();
                    return true;
                },
                [this](const TCreateTableOutcome &outcome) { outcomes.push_back(outcome); }};
    }

    std::deque<Answer> answers;
    std::vector<Shown> openings;
    std::vector<TCreateTableOutcome> outcomes;
};

class DestTableCreatorTest : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        RegisterSqliteDBClasses();
        RegisterAccessDBClasses();
        TRttiUtil::RegisterClass<TSqliteDateFormatParser>();
        ASSERT_TRUE(folder.isValid());
        source = SqliteSide(folder.filePath(QStringLiteral("source.db")));
        source->GetSqlExecutor()->Execute(QStringLiteral(
            "create table Orders (id integer primary key autoincrement, name varchar(50) default ('abc'),"
            " qty int, notes text, born datetime);"
            "create index idx_name on Orders (name);"));
        dest = IsAccess() ? AccessSide(folder.filePath(QStringLiteral("dest.accdb")))
                          : SqliteSide(folder.filePath(QStringLiteral("dest.db")));
    }

    bool IsAccess() const { return QLatin1String(GetParam()) == QLatin1String("Access"); }

    std::unique_ptr<TTableInfo> DestTable(const QString &name) const
    {
        return dest->GetDictionary()->GetTableInfo(QString(), name);
    }

    QTemporaryDir folder;
    std::unique_ptr<TDBObjectFactory> source;
    std::unique_ptr<TDBObjectFactory> dest;
};

} // namespace

// A table source opens the dialog with its table mapped to the destination's types; OK creates
// it with its key and indexes.
TEST_P(DestTableCreatorTest, ASourceTableIsMappedAndCreated)
{
    TTableSourceOptions item(source.get());
    item.SetTable(QStringLiteral("Orders"));
    PlayedDialog dialog({AsShown});
    TDestTableCreator creator(source->GetDictionary(), dest.get(), dialog.Dialog());
    creator.SetSourceOptions(&item);
    EXPECT_EQ(creator.Create(), QStringLiteral("Orders"));

    ASSERT_EQ(dialog.openings.size(), 1u);
    const Shown &shown = dialog.openings.front();
    EXPECT_EQ(shown.tableName, QStringLiteral("Orders"));
    EXPECT_TRUE(shown.mapped);
    EXPECT_EQ(shown.info.FieldNames, (StringList{"id", "name", "qty", "notes", "born"}));
    EXPECT_EQ(shown.info.FieldTypes.value(QStringLiteral("notes")).toLower(),
              IsAccess() ? QStringLiteral("longchar") : QStringLiteral("text"));
    EXPECT_TRUE(TTableInfo::IsTrue(shown.info.PrimaryKeys, QStringLiteral("id")));

    ASSERT_EQ(dialog.outcomes.size(), 1u);
    const TCreateTableOutcome &outcome = dialog.outcomes.front();
    EXPECT_TRUE(outcome.Created);
    EXPECT_EQ(outcome.Message, QStringLiteral("Table created."));
    EXPECT_EQ(outcome.Error, QString());
    EXPECT_TRUE(outcome.Sql.startsWith(QLatin1String("create table [Orders] (")));
    EXPECT_TRUE(outcome.Sql.contains(QLatin1String("create index idx_name")));

    const auto created = DestTable(QStringLiteral("Orders"));
    EXPECT_EQ(created->FieldNames, shown.info.FieldNames);
    EXPECT_TRUE(TTableInfo::IsTrue(created->PrimaryKeys, QStringLiteral("id")));
    // SQLite index names carry their table's name.
    EXPECT_EQ(created->IndexColumns.value(IsAccess() ? QStringLiteral("idx_name") : QStringLiteral("idx_name_Orders")),
              QStringLiteral("name"));
}

// A query source opens the dialog with the query's columns typed by their field types under the
// item's name; the user's own table name is the one created.
TEST_P(DestTableCreatorTest, AQuerySourceGivesItsTypedColumns)
{
    TQuerySourceOptions item(source.get());
    item.SetSql(QStringLiteral("select name, qty, notes, qty * 2 as twice from Orders"));
    item.Refresh();
    PlayedDialog dialog({[](const TCreateTableDialogRequest &request, TTableInfo &definition) {
        AsShown(request, definition);
        definition.TableName = QStringLiteral("Totals");
    }});
    TDestTableCreator creator(source->GetDictionary(), dest.get(), dialog.Dialog());
    creator.SetSourceOptions(&item);
    EXPECT_EQ(creator.Create(), QStringLiteral("Totals"));

    ASSERT_EQ(dialog.openings.size(), 1u);
    const Shown &shown = dialog.openings.front();
    EXPECT_EQ(shown.tableName, QStringLiteral("Data"));
    EXPECT_FALSE(shown.mapped);
    ASSERT_EQ(shown.columns.count(), 4);
    EXPECT_EQ(shown.columns.name(0), QStringLiteral("name"));
    EXPECT_EQ(shown.columns.name(3), QStringLiteral("twice"));
    if (IsAccess()) {
        EXPECT_EQ(shown.columns.valueFromIndex(1), QStringLiteral("integer"));
        EXPECT_EQ(shown.columns.valueFromIndex(2), QStringLiteral("memo"));
    }
    EXPECT_EQ(DestTable(QStringLiteral("Totals"))->FieldNames, (StringList{"name", "qty", "notes", "twice"}));
}

// A design the database refuses is reported as failed with the database's message and shown
// again as the user left it; the corrected design is created.
TEST_P(DestTableCreatorTest, ARefusedDesignIsShownAgainUntilItIsCreated)
{
    const auto design = [](const QString &typeText) {
        return [typeText](const TCreateTableDialogRequest &request, TTableInfo &definition) {
            EXPECT_EQ(request.Columns.count(), 0);
            definition.TableName = QStringLiteral("Notes");
            definition.FieldNames = StringList{"id", "body"};
            definition.FieldTypes = StringList{"id=integer", "body=" + typeText};
            definition.PrimaryKeys = StringList{"id=-1"};
        };
    };
    const Answer keepShown = [](const TCreateTableDialogRequest &request, TTableInfo &definition) {
        AsShown(request, definition);
        definition.FieldTypes.setValue(QStringLiteral("body"), QStringLiteral("varchar(20)"));
    };
    PlayedDialog dialog({design(QStringLiteral("no such type(")), keepShown});
    TNewTableCreator creator(dest.get(), dialog.Dialog());
    EXPECT_EQ(creator.Execute(), QStringLiteral("Notes"));

    ASSERT_EQ(dialog.outcomes.size(), 2u);
    EXPECT_FALSE(dialog.outcomes[0].Created);
    EXPECT_EQ(dialog.outcomes[0].Message, QStringLiteral("Table create failed."));
    EXPECT_FALSE(dialog.outcomes[0].Error.isEmpty());
    EXPECT_TRUE(dialog.outcomes[0].Sql.contains(QLatin1String("no such type(")));
    EXPECT_EQ(dialog.outcomes[1].Message, QStringLiteral("Table created."));

    ASSERT_EQ(dialog.openings.size(), 2u);
    EXPECT_FALSE(dialog.openings[0].mapped);
    EXPECT_EQ(dialog.openings[0].tableName, QString());
    EXPECT_TRUE(dialog.openings[1].mapped);
    EXPECT_EQ(dialog.openings[1].tableName, QStringLiteral("Notes"));
    EXPECT_EQ(dialog.openings[1].info.FieldTypes.value(QStringLiteral("body")), QStringLiteral("no such type("));

    const auto created = DestTable(QStringLiteral("Notes"));
    EXPECT_EQ(created->FieldNames, (StringList{"id", "body"}));
    EXPECT_TRUE(TTableInfo::IsTrue(created->PrimaryKeys, QStringLiteral("id")));
}

TEST_P(DestTableCreatorTest, CancelCreatesNothing)
{
    PlayedDialog dialog({});
    TNewTableCreator creator(dest.get(), dialog.Dialog());
    EXPECT_EQ(creator.Execute(), QString());
    EXPECT_EQ(dialog.openings.size(), 1u);
    EXPECT_TRUE(dialog.outcomes.empty());
    EXPECT_TRUE(dest->GetDictionary()->GetTables(QString()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Destinations, DestTableCreatorTest, ::testing::Values("Access", "Sqlite"));
