// One database side on real SQLite files: creation by kind, logon, SQL execution, dictionary.
#include "app/UMyIniFile.h"
#include "db/UDBDictionary.h"
#include "db/UDBFacade.h"
#include "db/UDBHelper.h"
#include "db/UDBLogon.h"
#include "db/UDBLogonOption.h"
#include "db/UDBObjectFactory.h"
#include "db/UDBUtil.h"
#include "db/UTableInfo.h"
#include "db/UUniSqlExecutor.h"
#include "db/access/UAccessDBClassInit.h"
#include "db/access/UAccessDBHelper.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "db/sqlite/USqliteDBDictionary.h"
#include "db/sqlite/USqliteDBHelper.h"
#include "db/sqlite/USqliteDBLogonOption.h"
#include "platform/dbc/Connection.h"
#include "platform/dbc/Query.h"
#include "session/URttiUtil.h"
#include "util/Exception.h"
#include "util/StringList.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the action and returns the message of the Exception it throws. When nothing is thrown it
// returns "<no exception>", so a missing throw shows up as a readable mismatch in EXPECT_EQ.
// Exceptions of other types are not caught and fail the test.
QString MessageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &e) {
        return e.message();
    }
    return QStringLiteral("<no exception>");
}

// A SQLite side over a new database file in a temporary folder.
class SqliteSideTest : public ::testing::Test
{
protected:
    // Both kinds are registered before the factory is built, because the factory looks up its
    // classes by registered name; an unregistered kind fails with "Can not find class type". The
    // first connect then creates the new file in the temporary folder.
    void SetUp() override
    {
        RegisterSqliteDBClasses();
        RegisterAccessDBClasses();
        databasePath = dir.filePath(QStringLiteral("side.db"));
        factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
        dbc::Connection &connection = *factory->GetConnection();
        connection.setDatabase(databasePath);
        // ForceCreateDatabase is "True" only for this one connect, so that the missing file is
        // created.
        connection.specificOptions().setValue(QStringLiteral("ForceCreateDatabase"), QStringLiteral("True"));
        connection.connect();
        // Clearing the option again means that later connects on this side fail on a missing file
        // instead of making one. LogonFailuresNameTheDatabase depends on this when it checks that
        // missing.db never appears.
        connection.specificOptions().setValue(QStringLiteral("ForceCreateDatabase"), QString());
    }

    // The whole text goes to the side's executor, which runs it statement by statement.
    void Run(const QString &sql) { factory->GetSqlExecutor()->Execute(sql); }

    // Opens a query on the side's own connection and reads column 0 of the first row as a 64-bit
    // integer. It is meant for "select count(*)" texts that return a single value.
    qint64 Count(const QString &sql)
    {
        dbc::Query query(factory->GetConnection());
        query.setSql(sql);
        query.open();
        return query.field(0).asLargeInt();
    }

    // A reference to the dictionary held by the factory; the fixture keeps no copy of its own.
    TDBDictionary &Dictionary() { return *factory->GetDictionary(); }

    // The folder and its database file are removed when the fixture is destroyed. It is declared
    // before factory, and members are destroyed in reverse order, so the factory and its
    // connection go first and the folder goes afterwards.
    QTemporaryDir dir;
    QString databasePath;
    std::unique_ptr<TDBObjectFactory> factory;
};

} // namespace

// Both the kind name "Sqlite" and the provider name "SQLite" yield the SQLite classes. A short
// name such as "Mdb" works only after ExpandShortKindName. QualifiedClassName("SQLite",
// "DBHelper") normalises the kind to "Sqlite" and gives "USqliteDBHelper.TSqliteDBHelper".
TEST(DBObjectFactory, CreatesByKindOrProviderName)
{
    RegisterSqliteDBClasses();
    RegisterAccessDBClasses();
    for (const QString &name : {QStringLiteral("Sqlite"), QStringLiteral("SQLite")}) {
        EXPECT_NE(dynamic_cast<TSqliteDBHelper *>(TDBObjectFactory::CreateDBHelper(name).get()), nullptr);
        EXPECT_NE(dynamic_cast<TSqliteDBLogonOption *>(TDBObjectFactory::CreateLogonOption(name).get()),
                  nullptr);
    }
    EXPECT_NE(dynamic_cast<TAccessDBHelper *>(
                  TDBObjectFactory::CreateDBHelper(ExpandShortKindName(QStringLiteral("Mdb"))).get()),
              nullptr);
    EXPECT_EQ(TDBObjectFactory::QualifiedClassName(QStringLiteral("SQLite"), QStringLiteral("DBHelper")),
              QStringLiteral("USqliteDBHelper.TSqliteDBHelper"));
    EXPECT_EQ(TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite"))->providerName(),
              QStringLiteral("SQLite"));
    EXPECT_EQ(TDBObjectFactory::CreateConnection(QStringLiteral("Access"))->providerName(),
              QStringLiteral("Access"));
}

// An unknown kind fails with the qualified class name that was looked for, so the message itself
// shows what to register. Building a whole factory for "PostgreSQL" fails on the logon option
// class, which means that lookup is the one that fails first.
TEST(DBObjectFactory, UnknownKindAndWrongClass)
{
    RegisterSqliteDBClasses();
    EXPECT_EQ(MessageOf([] { TDBObjectFactory::CreateDBHelper(QStringLiteral("Oracle")); }),
              QStringLiteral("Can not find class type: UOracleDBHelper.TOracleDBHelper"));
    EXPECT_EQ(MessageOf([] { TDBObjectFactory(QStringLiteral("PostgreSQL")); }),
              QStringLiteral("Can not find class type: UPostgresDBLogonOption.TPostgresDBLogonOption"));
    // A class registered under a role's name that is not of the role's base.
    TRttiUtil::RegisterClass(QStringLiteral("UWrongDBHelper.TWrongDBHelper"),
                             [](const TCreateArgs &) { return std::unique_ptr<TObject>(new TSqliteDBLogonOption()); });
    // The class "UWrongDBHelper.TWrongDBHelper" is found, but the object it creates is a
    // TSqliteDBLogonOption. The cast to TDBHelper therefore fails, and the message names both the
    // base that was wanted and the real type.
    EXPECT_EQ(MessageOf([] { TDBObjectFactory::CreateDBHelper(QStringLiteral("Wrong")); }),
              QStringLiteral("Cast Error: TObject to TDBHelper, Real type: TSqliteDBLogonOption"));
}

// A new side is not connected yet, but its connection already carries Direct=True. It has a
// dictionary of its kind, and its executor uses the same connection object as the factory (the
// test compares pointers). The Access dictionary reports no schema support.
TEST(DBObjectFactory, SideStartsDisconnectedAndPrepared)
{
    RegisterAccessDBClasses();
    RegisterSqliteDBClasses();
    TDBObjectFactory sqlite(QStringLiteral("Sqlite"));
    EXPECT_EQ(sqlite.GetDBTypeName(), QStringLiteral("Sqlite"));
    EXPECT_FALSE(sqlite.GetConnection()->connected());
    EXPECT_EQ(sqlite.GetConnection()->specificOptions().value("Direct"), QStringLiteral("True"));
    EXPECT_NE(dynamic_cast<TSqliteDBDictionary *>(sqlite.GetDictionary()), nullptr);
    EXPECT_EQ(sqlite.GetSqlExecutor()->GetConnection(), sqlite.GetConnection());
    TDBObjectFactory access(QStringLiteral("Access"));
    EXPECT_EQ(access.GetConnection()->providerName(), QStringLiteral("Access"));
    EXPECT_FALSE(access.GetDictionary()->SupportsSchemas());
}

// The statements run one at a time: the first insert stays, the second fails on the table that
// does not exist, and the third never runs. So t holds exactly one row and no row with a = 3. The
// thrown message names the missing table, and GetSucceeded reports the failure afterwards.
TEST_F(SqliteSideTest, ExecutorRunsStatementsInOrderAndStopsAtTheFirstError)
{
    Run(QStringLiteral("create table t (a integer primary key, b text);"));
    const QString error = MessageOf([&] {
        Run(QStringLiteral("insert into t values (1, 'x');\n"
                           "insert into missing values (2);\n"
                           "insert into t values (3, 'z');"));
    });
    EXPECT_TRUE(error.contains(QStringLiteral("missing"))) << error.toStdString();
    EXPECT_FALSE(factory->GetSqlExecutor()->GetSucceeded());
    EXPECT_EQ(Count(QStringLiteral("select count(*) from t")), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from t where a = 3")), 0);

    // Empty or blank text counts as success with nothing run. A semicolon inside a quoted literal
    // does not split the statement, so 'a;b' is stored whole.
    EXPECT_TRUE(factory->GetSqlExecutor()->Execute(QString()));
    EXPECT_TRUE(factory->GetSqlExecutor()->Execute(QStringLiteral("  \n ")));
    EXPECT_TRUE(factory->GetSqlExecutor()->Execute(QStringLiteral("insert into t values (4, 'a;b');")));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from t where b = 'a;b'")), 1);
}

// The table seq uses autoincrement and has received a row, so SQLite has made its sqlite_sequence
// table, yet GetTables lists only plain and seq. The list is sorted first because its order is not
// part of the check. Views come only from GetViews, SQLite has no schemas, and the connection name
// is the file path.
TEST_F(SqliteSideTest, TablesAndViews)
{
    Run(QStringLiteral("create table plain (x text);"
                       "create table seq (id integer primary key autoincrement, v text);"
                       "insert into seq (v) values ('a');"
                       "create view v_seq as select * from seq;"));
    QStringList tables = Dictionary().GetTables(QString());
    tables.sort();
    EXPECT_EQ(tables, (QStringList{"plain", "seq"}));
    EXPECT_EQ(Dictionary().GetViews(QString()), QStringList{"v_seq"});
    EXPECT_TRUE(Dictionary().GetSchemas().isEmpty());
    EXPECT_EQ(Dictionary().GetConnectionName(), databasePath);
}

TEST_F(SqliteSideTest, KeysAndAutoIncrement)
{
    Run(QStringLiteral(
        "create table filled (id integer primary key autoincrement, v text);"
        "insert into filled (v) values ('a');"
        "create table never (id integer primary key autoincrement, v text);"
        "create table pair (a integer not null, b text not null, c real default 1.5, primary key (a, b));"
        "create table [O'Brien] (k integer primary key, w text);"));
    // One case per table: its name, the primary key columns in key order, their ordinals as
    // strings, and the expected autoincrement column, or empty when none is expected.
    struct Case {
        QString table;
        QStringList keys;
        QStringList ordinals;
        QString autoIncrement;
    };
    // The pair case gives the ordinals a and b as "1" and "2". The O'Brien case puts a quote into
    // the name the dictionary must handle.
    const Case cases[] = {
        {QStringLiteral("filled"), {"id"}, {"1"}, QStringLiteral("id")},
        // Never received a row: SQLite has not made its sqlite_sequence entry yet.
        {QStringLiteral("never"), {"id"}, {"1"}, QString()},
        {QStringLiteral("pair"), {"a", "b"}, {"1", "2"}, QString()},
        {QStringLiteral("O'Brien"), {"k"}, {"1"}, QString()},
    };
    for (const Case &c : cases) {
        const std::unique_ptr<TTableInfo> info = Dictionary().GetTableInfo(QString(), c.table);
        EXPECT_EQ(info->PrimaryKeys.names(), c.keys) << c.table.toStdString();
        QStringList ordinals;
        // The ordinals are gathered in key order, so a key numbered in the wrong order fails the
        // comparison.
        for (const QString &key : c.keys)
            ordinals.append(info->PrimaryKeys.value(key));
        EXPECT_EQ(ordinals, c.ordinals) << c.table.toStdString();
        EXPECT_EQ(info->AutoIncrements.names(),
                  c.autoIncrement.isEmpty() ? QStringList() : QStringList{c.autoIncrement})
            << c.table.toStdString();
        // GetUniqueIndexFields is expected to return the primary key columns in key order for each
        // of these tables.
        EXPECT_EQ(Dictionary().GetUniqueIndexFields(QString(), c.table), c.keys);
    }
}

// No table in this database uses autoincrement, so sqlite_sequence is never created. GetTableInfo
// must still work and report no autoincrement columns, rather than fail on the missing table.
TEST_F(SqliteSideTest, NoSequenceTableIsNoError)
{
    Run(QStringLiteral("create table k (id integer primary key, v text); insert into k values (1, 'a');"));
    const std::unique_ptr<TTableInfo> info = Dictionary().GetTableInfo(QString(), QStringLiteral("k"));
    EXPECT_EQ(info->PrimaryKeys.value("id"), QStringLiteral("1"));
    EXPECT_TRUE(info->AutoIncrements.isEmpty());
}

// The table name has a blank, and the table has one unique index and one plain index over two
// columns.
TEST_F(SqliteSideTest, ColumnsOfTableInfo)
{
    Run(QStringLiteral("create table [Order Details] (id INTEGER not null, name varchar(40), "
                       "price decimal(10,2) default 0, note TEXT);"
                       "create unique index ux_name on [Order Details] (name);"
                       "create index ix_two on [Order Details] (price, note);"));
    const std::unique_ptr<TTableInfo> info =
        Dictionary().GetTableInfo(QString(), QStringLiteral("Order Details"));
    EXPECT_EQ(info->TableName, QStringLiteral("Order Details"));
    EXPECT_EQ(info->FieldNames.toQStringList(), (QStringList{"id", "name", "price", "note"}));
    EXPECT_TRUE(TTableInfo::IsTrue(info->NotNulls, "id"));
    EXPECT_FALSE(TTableInfo::IsTrue(info->NotNulls, "name"));
    // Uniques holds entries of two sorts in one list: column names such as id with "No", and index
    // names with "UNIQUE" or "NON_UNIQUE".
    EXPECT_EQ(info->Uniques.value("id"), QStringLiteral("No"));
    EXPECT_EQ(info->Uniques.value("ux_name"), QStringLiteral("UNIQUE"));
    EXPECT_EQ(info->Uniques.value("ix_two"), QStringLiteral("NON_UNIQUE"));
    // IndexColumns joins an index's columns with commas in index order, for example "price,note"
    // for ix_two.
    EXPECT_EQ(info->IndexColumns.value("ix_two"), QStringLiteral("price,note"));
    EXPECT_EQ(info->IndexColumns.value("ux_name"), QStringLiteral("name"));
    // The declared default comes back as the text "0".
    EXPECT_EQ(info->Defaults.value("price"), QStringLiteral("0"));

    // The declared type is kept as written, in its case and with its size, such as "varchar(40)".
    // The loop checks GetFieldDBTypes and TTableInfo::FieldTypes against the same expected values.
    const StringList types = Dictionary().GetFieldDBTypes(QString(), QStringLiteral("Order Details"));
    EXPECT_EQ(types.names(), (QStringList{"id", "name", "price", "note"}));
    for (const StringList *list : {&types, static_cast<const StringList *>(&info->FieldTypes)}) {
        EXPECT_EQ(list->value("id"), QStringLiteral("INTEGER"));
        EXPECT_EQ(list->value("name"), QStringLiteral("varchar(40)"));
        EXPECT_EQ(list->value("price"), QStringLiteral("decimal(10,2)"));
        EXPECT_EQ(list->value("note"), QStringLiteral("TEXT"));
    }

    EXPECT_EQ(Dictionary().GetFieldNames(QString(), QStringLiteral("Order Details")),
              (QStringList{"id", "name", "price", "note"}));
    // Asking for a table that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(Dictionary().GetFieldNames(QString(), QStringLiteral("no such table")).isEmpty());
    // The result is empty here even though ux_name is a unique index; this table has no primary
    // key.
    EXPECT_EQ(Dictionary().GetUniqueIndexFields(QString(), QStringLiteral("Order Details")),
              QStringList());
}

// Types declared without size keep their bare name rather than a size of 0.
TEST_F(SqliteSideTest, TypesWithoutDeclaredSize)
{
    // A type written without a size, such as "decimal", stays bare, while "NUMERIC(8)" keeps its
    // size. Both the type list and the table info are checked.
    Run(QStringLiteral("create table s (a decimal, b varchar, c nchar, d NUMERIC(8), e char(3));"));
    const StringList types = Dictionary().GetFieldDBTypes(QString(), QStringLiteral("s"));
    const std::unique_ptr<TTableInfo> info = Dictionary().GetTableInfo(QString(), QStringLiteral("s"));
    const std::pair<const char *, const char *> expected[] = {
        {"a", "decimal"}, {"b", "varchar"}, {"c", "nchar"}, {"d", "NUMERIC(8)"}, {"e", "char(3)"}};
    for (const auto &[column, type] : expected) {
        EXPECT_EQ(types.value(column), QLatin1String(type)) << column;
        EXPECT_EQ(info->FieldTypes.value(column), QLatin1String(type)) << column;
    }
}

TEST_F(SqliteSideTest, StatementTexts)
{
    // The table name is wrapped in square brackets, which keeps names with blanks intact.
    EXPECT_EQ(Dictionary().GetSelectAllSql(QString(), QStringLiteral("Order Details")),
              QStringLiteral("select * from [Order Details]"));
    // Blanks around a name are part of it: SQLite keeps a table named " t " apart from "t".
    EXPECT_EQ(Dictionary().GetCountSql(QString(), QStringLiteral(" t ")),
              QStringLiteral("select count(1) from [ t ]"));
    EXPECT_EQ(Dictionary().GetDropTableSql(QString(), QStringLiteral("t")),
              QStringLiteral("drop table [t]"));
    EXPECT_FALSE(Dictionary().SupportsSchemas());
    EXPECT_EQ(Dictionary().GetDatabaseName(), databasePath);
    // The text made for dropping x, with "drop" turned into "create", creates the table. The drop
    // text itself then removes it, and the empty table list proves the generated statement really
    // works.
    Run(Dictionary().GetDropTableSql(QString(), QStringLiteral("x")).replace("drop", "create")
        + QStringLiteral(" (a int)"));
    Run(Dictionary().GetDropTableSql(QString(), QStringLiteral("x")));
    EXPECT_TRUE(Dictionary().GetTables(QString()).isEmpty());
}

// The logon reads the Database key of the [SourceDB] section in the session file, and its
// connection name is then the file path. The facade wraps the same factory and sees the same
// connection state, so its Logoff also disconnects the logon. The plain "database=" parameter logs
// on again.
TEST_F(SqliteSideTest, LogonFromIniAndParams)
{
    Run(QStringLiteral("create table t (a int);"));
    factory->GetConnection()->disconnect();
    TDBLogon &logon = *factory->GetLogon();
    const QString session = dir.filePath(QStringLiteral("s.uld"));
    TMyIniFile(session).WriteString("SourceDB", "Database", databasePath);
    EXPECT_TRUE(logon.LogonFromIni(session, QStringLiteral("SourceDB")));
    EXPECT_EQ(logon.GetConnectionName(), databasePath);

    TDBFacade facade(factory.get());
    EXPECT_TRUE(facade.IsConnected());
    EXPECT_EQ(facade.GetConnectionTitle(), databasePath);
    EXPECT_TRUE(facade.Logoff());
    EXPECT_FALSE(logon.IsConnected());

    EXPECT_TRUE(logon.LogonFromParams(StringList({QStringLiteral("database=") + databasePath})));
    EXPECT_TRUE(logon.IsConnected());
    logon.Disconnect();
}

// A failed logon throws with a prefix that names the route ("ini" or "cmd") and the database, then
// ". " and the provider's reason. The size check proves that a reason really follows the prefix.
// Because SetUp cleared ForceCreateDatabase, missing.db is never created.
TEST_F(SqliteSideTest, LogonFailuresNameTheDatabase)
{
    factory->GetConnection()->disconnect();
    TDBLogon &logon = *factory->GetLogon();
    const QString missing = dir.filePath(QStringLiteral("missing.db"));
    const QString session = dir.filePath(QStringLiteral("s.uld"));
    TMyIniFile(session).WriteString("SourceDB", "Database", missing);
    const QString iniError = MessageOf([&] { logon.LogonFromIni(session, QStringLiteral("SourceDB")); });
    EXPECT_TRUE(iniError.startsWith(QStringLiteral("Can not via ini login database ") + missing
                                    + QStringLiteral(". ")))
        << iniError.toStdString();
    EXPECT_GT(iniError.size(), (QStringLiteral("Can not via ini login database ") + missing + ". ").size());

    const QString cmdError = MessageOf(
        [&] { logon.LogonFromParams(StringList({QStringLiteral("sqlite_database=") + missing})); });
    EXPECT_TRUE(cmdError.startsWith(QStringLiteral("Can not via cmd login database ") + missing
                                    + QStringLiteral(". ")))
        << cmdError.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));

    // UseSSH=1 makes the ini logon try SSH before it opens the file. It fails with "At SSH
    // connect: " even though the database exists, and the connection stays down.
    TMyIniFile(session).WriteString("SourceDB", "UseSSH", "1");
    TMyIniFile(session).WriteString("SourceDB", "Database", databasePath);
    const QString sshError = MessageOf([&] { logon.LogonFromIni(session, QStringLiteral("SourceDB")); });
    EXPECT_TRUE(sshError.startsWith(QStringLiteral("Can not via ini login database ") + databasePath
                                    + QStringLiteral(". At SSH connect: ")))
        << sshError.toStdString();
    EXPECT_FALSE(logon.IsConnected());
}

// EnsureConnected reconnects silently after a Disconnect. When the folder of the database does not
// exist, it returns false and reports exactly one non-empty message through SetShowMessage; the
// call is not wrapped, so a thrown exception would fail this test.
TEST_F(SqliteSideTest, EnsureConnectedReconnectsOrShowsTheError)
{
    TDBLogon &logon = *factory->GetLogon();
    QStringList shown;
    logon.SetShowMessage([&](const QString &message) { shown.append(message); });
    EXPECT_TRUE(logon.EnsureConnected());
    logon.Disconnect();
    EXPECT_TRUE(logon.EnsureConnected());
    EXPECT_TRUE(logon.IsConnected());
    EXPECT_TRUE(shown.isEmpty());

    logon.Disconnect();
    factory->GetConnection()->setDatabase(dir.filePath(QStringLiteral("nowhere/x.db")));
    EXPECT_FALSE(logon.EnsureConnected());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown.first().isEmpty());
}
