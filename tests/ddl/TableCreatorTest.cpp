// Create-table and create-index statements of both kinds: names, keys, indexes, defaults, and
// tables created from column lists, as texts.
#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlExecutor.h"
#include "db/UTableInfo.h"
#include "db/access/UAccessDBClassInit.h"
#include "db/access/UAccessTableCreator.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "db/sqlite/USqliteTableCreator.h"
#include "ddl/UCreateDestTableCommand.h"
#include "ddl/UCreateTableCommand.h"
#include "ddl/UTableCreateHelper.h"
#include "util/Exception.h"

#include <gtest/gtest.h>

namespace {

// Tests the two kinds of table creator, each made by name through the object factory after SetUp
// registers both kinds' classes. Each test fills a TTableInfo with MakeInfo and AddIndex and hands
// it to a creator with SetTableInfo. It then calls BuildStatements and compares GetSql,
// GetIndexSqls, GetFullSql or GetEmittedNames with expected texts whose lines are joined by CrLf.
// RecordingExecutor takes the place of a database, so the order in which CreateTable,
// CreateIndexes and CreateAll run statements can be checked. Other tests cover name normalising
// and validation, type-name conversion, and the column list a create-table command builds from
// plain and typed columns.
const QString CrLf = QStringLiteral("\r\n");

// Remembers every statement and runs none; can be told to refuse statements that start with a
// text, the way a database raises its error.
class RecordingExecutor : public TSqlExecutor
{
public:
    // The refusal check runs before the statement is recorded, so a refused statement never
    // appears in statements; the failure test relies on that to see that nothing ran. An empty
    // refusePrefix refuses nothing.
    bool Execute(const QString &sql) override
    {
        if (!refusePrefix.isEmpty() && sql.startsWith(refusePrefix))
            throw Exception(QStringLiteral("refused: ") + sql);
        statements.append(sql);
        return true;
    }
    // Statements in the order they were run; tests compare the whole list.
    QStringList statements;
    // Matched case-sensitively against the start of each statement, e.g. "create table" refuses
    // only the table statement.
    QString refusePrefix;
};

// A table definition as a dictionary reports it: columns with their types, then keys, auto
// increments, defaults and indexes added by the test.
TTableInfo MakeInfo(const QString &table, const QList<std::pair<QString, QString>> &columns)
{
    // Every column starts nullable ("0"), not unique ("No") and without a default, so each test
    // changes only the entries it checks.
    TTableInfo info;
    info.TableName = table;
    for (const auto &[name, type] : columns) {
        info.FieldNames.add(name);
        info.FieldTypes.addPair(name, type);
        info.NotNulls.addPair(name, QStringLiteral("0"));
        info.Uniques.addPair(name, QStringLiteral("No"));
        info.Defaults.addPair(name, QString());
    }
    return info;
}

// IndexColumns maps the index name to a comma-separated column list such as "id,a"; the index's
// uniqueness goes into Uniques under the index name, the same list MakeInfo fills per column.
void AddIndex(TTableInfo &info, const QString &name, const QString &columns, bool unique)
{
    info.IndexColumns.addPair(name, columns);
    info.Uniques.setValue(name, unique ? QStringLiteral("UNIQUE") : QStringLiteral("NON_UNIQUE"));
}

// Works only after SetUp has registered the classes; the kind is "Sqlite" or "Access".
std::unique_ptr<TTableCreator> CreatorOf(const QString &kind)
{
    return TDBObjectFactory::CreateByRole<TTableCreator>(kind, QStringLiteral("TableCreator"));
}

class TableCreatorTest : public ::testing::Test
{
protected:
    // Runs before every test, so each test finds both kinds registered.
    void SetUp() override
    {
        RegisterSqliteDBClasses();
        RegisterAccessDBClasses();
    }
};

} // namespace

TEST_F(TableCreatorTest, KindsAreCreatedByNameWithTheirDialect)
{
    const auto sqlite = CreatorOf(QStringLiteral("Sqlite"));
    const auto access = CreatorOf(QStringLiteral("Access"));
    ASSERT_NE(dynamic_cast<TSqliteTableCreator *>(sqlite.get()), nullptr);
    ASSERT_NE(dynamic_cast<TAccessTableCreator *>(access.get()), nullptr);
    // Empty column types fall back to this text, as the SQLite test below shows with its untyped
    // owner column.
    EXPECT_EQ(sqlite->GetDefaultTypeText(), QStringLiteral("NVARCHAR(255)"));
    EXPECT_EQ(access->GetDefaultTypeText(), QStringLiteral("Text(255)"));
    EXPECT_TRUE(sqlite->SupportsAutoIncrement());
    EXPECT_FALSE(access->SupportsAutoIncrement());
    EXPECT_TRUE(sqlite->SupportsDefaultValue());
    EXPECT_FALSE(access->SupportsDefaultValue());
    EXPECT_EQ(sqlite->MaxFieldNameLength(), 255);
    EXPECT_EQ(access->MaxFieldNameLength(), 64);
}

// An auto-increment integer key becomes a plain number key with a named constraint in Access:
// the copied rows keep their key values.
TEST_F(TableCreatorTest, AccessKeyOfAnAutoIncrementColumnIsAConstraint)
{
    TTableInfo info = MakeInfo(QStringLiteral("Orders"),
                               {{QStringLiteral("id"), QStringLiteral("integer")},
                                {QStringLiteral("name"), QStringLiteral("varchar(50)")}});
    info.PrimaryKeys.addPair(QStringLiteral("id"), QStringLiteral("-1"));
    info.AutoIncrements.addPair(QStringLiteral("id"), QStringLiteral("-1"));
    const auto creator = CreatorOf(QStringLiteral("Access"));
    creator->SetTableInfo(&info);
    creator->BuildStatements();
    // The auto-increment column keeps its plain integer type with "not null", and the key comes
    // last as a constraint named pk_ plus the table name, so the last column line still ends in a
    // comma.
    const QStringList expected{QStringLiteral("create table [Orders] ("), QStringLiteral("[id] integer not null ,"),
                               QStringLiteral("[name] varchar(50),"),
                               QStringLiteral("CONSTRAINT pk_Orders PRIMARY KEY([id])"), QStringLiteral(")")};
    EXPECT_EQ(creator->GetSql().toStdString(), expected.join(CrLf).toStdString());
    EXPECT_FALSE(creator->GetSql().contains(QLatin1String("counter"), Qt::CaseInsensitive));
}

TEST_F(TableCreatorTest, SqliteDeclaresAutoIncrementKeyInTheColumnAndQuotesDefaults)
{
    // owner has an empty type, so it is written with the SQLite default type text.
    TTableInfo info = MakeInfo(QStringLiteral("Orders"), {{QStringLiteral("id"), QStringLiteral("INTEGER")},
                                                          {QStringLiteral("owner"), QString()}});
    info.PrimaryKeys.addPair(QStringLiteral("id"), QStringLiteral("1"));
    info.AutoIncrements.addPair(QStringLiteral("id"), QStringLiteral("-1"));
    // The default is trimmed and its apostrophe doubled inside quotes: " O'Brien " becomes
    // 'O''Brien'.
    info.Defaults.setValue(QStringLiteral("owner"), QStringLiteral(" O'Brien "));
    const auto creator = CreatorOf(QStringLiteral("Sqlite"));
    creator->SetTableInfo(&info);
    creator->BuildStatements();
    // SQLite declares the key inline on the column, so no constraint line follows and the last
    // column line ends in a space instead of a comma.
    const QStringList expected{QStringLiteral("create table [Orders] ("),
                               QStringLiteral("[id] INTEGER not null  PRIMARY KEY AUTOINCREMENT,"),
                               QStringLiteral("[owner] NVARCHAR(255) DEFAULT 'O''Brien' "), QStringLiteral(")")};
    EXPECT_EQ(creator->GetSql().toStdString(), expected.join(CrLf).toStdString());
}

TEST_F(TableCreatorTest, KeyColumnsAndDeclaredNotNullUniqueColumnsAreNotNull)
{
    // The table name holds a space and a hyphen; in the key constraint name the space is dropped
    // and the hyphen becomes an underscore, giving pk_OrderLines_2.
    TTableInfo info = MakeInfo(QStringLiteral("Order Lines-2"),
                               {{QStringLiteral("order_id"), QStringLiteral("integer")},
                                {QStringLiteral("line"), QStringLiteral("integer")},
                                {QStringLiteral("sku"), QStringLiteral("varchar(20)")},
                                {QStringLiteral("code"), QStringLiteral("varchar(10)")},
                                {QStringLiteral("note"), QStringLiteral("longchar")}});
    info.PrimaryKeys.addPair(QStringLiteral("order_id"), QStringLiteral("1"));
    info.PrimaryKeys.addPair(QStringLiteral("line"), QStringLiteral("2"));
    // Nullability read from the source is carried over only for unique columns.
    info.NotNulls.setValue(QStringLiteral("note"), QStringLiteral("-1"));
    // sku is declared not null and unique, so it is written not null; note is declared not null
    // too but is not unique, so it stays nullable.
    info.NotNulls.setValue(QStringLiteral("sku"), QStringLiteral("-1"));
    AddIndex(info, QStringLiteral("ux_sku"), QStringLiteral("sku"), true);
    // A unique column that may hold NULLs keeps them.
    AddIndex(info, QStringLiteral("ux_code"), QStringLiteral("code"), true);
    const auto creator = CreatorOf(QStringLiteral("Access"));
    creator->SetTableInfo(&info);
    creator->BuildStatements();
    const QStringList lines = creator->GetSql().split(CrLf);
    // Eight lines: the opening line, five columns, the key constraint and the closing parenthesis;
    // index statements are not part of GetSql.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[1], QStringLiteral("[order_id] integer not null ,"));
    EXPECT_EQ(lines[2], QStringLiteral("[line] integer not null ,"));
    EXPECT_EQ(lines[3], QStringLiteral("[sku] varchar(20) not null ,"));
    EXPECT_EQ(lines[4], QStringLiteral("[code] varchar(10),"));
    EXPECT_EQ(lines[5], QStringLiteral("[note] longchar,"));
    // Key columns are listed in the order they were added to PrimaryKeys.
    EXPECT_EQ(lines[6], QStringLiteral("CONSTRAINT pk_OrderLines_2 PRIMARY KEY([order_id],[line])"));
}

// SQLite index names are unique in the whole database, Access index names only in their table.
TEST_F(TableCreatorTest, IndexNamesPerKind)
{
    struct Case
    {
        const char *kind;
        const char *table;
        const char *index;
        const char *expectedName;
    };
    // SQLite drops spaces and adds _ plus the table name, so "idx a" on "My Table" becomes
    // idxa_MyTable, while by_orders on Orders is kept as it stands. Access replaces the dot with
    // an underscore, and brackets a name holding parentheses after dropping its space.
    const Case cases[] = {
        {"Sqlite", "T", "idx_a", "idx_a_T"},
        {"Access", "T", "idx_a", "idx_a"},
        {"Sqlite", "Orders", "by_orders", "by_orders"},
        {"Sqlite", "My Table", "idx a", "idxa_MyTable"},
        {"Access", "T", "idx.a", "idx_a"},
        {"Access", "T", "idx a(1)", "[idxa(1)]"},
    };
    for (const Case &c : cases) {
        TTableInfo info = MakeInfo(QString::fromUtf8(c.table), {{QStringLiteral("a"), QStringLiteral("integer")}});
        AddIndex(info, QString::fromUtf8(c.index), QStringLiteral("a"), false);
        const auto creator = CreatorOf(QString::fromUtf8(c.kind));
        creator->SetTableInfo(&info);
        creator->BuildStatements();
        ASSERT_EQ(creator->GetIndexSqls().size(), 1) << c.kind << " " << c.index;
        // The table part is quoted with the creator's own helper, so the expected text follows
        // each dialect's quoting.
        EXPECT_EQ(creator->GetIndexSqls().first(),
                  QStringLiteral("create index %1 on %2 ([a])")
                      .arg(QString::fromUtf8(c.expectedName),
                           creator->GetHelper()->QuoteName(QString::fromUtf8(c.table))))
            << c.kind << " " << c.index;
    }
}

TEST_F(TableCreatorTest, IndexesOverKeysAreSkippedAndCollidingNamesMadeDistinct)
{
    TTableInfo info = MakeInfo(QStringLiteral("T"), {{QStringLiteral("id"), QStringLiteral("integer")},
                                                     {QStringLiteral("a"), QStringLiteral("integer")},
                                                     {QStringLiteral("b"), QStringLiteral("integer")}});
    info.PrimaryKeys.addPair(QStringLiteral("id"), QStringLiteral("-1"));
    // by_id_a covers the key column id and yields no statement, which leaves two of the three
    // indexes.
    AddIndex(info, QStringLiteral("by_id_a"), QStringLiteral("id,a"), false);
    // idx.1 becomes idx_1, so the later index literally named idx_1 collides with it, ignoring
    // case, and must be renamed.
    AddIndex(info, QStringLiteral("idx.1"), QStringLiteral("a"), true);
    AddIndex(info, QStringLiteral("idx_1"), QStringLiteral("a,b"), false);
    const auto creator = CreatorOf(QStringLiteral("Access"));
    creator->SetTableInfo(&info);
    creator->BuildStatements();
    const QStringList sqls = creator->GetIndexSqls();
    ASSERT_EQ(sqls.size(), 2);
    EXPECT_EQ(sqls[0], QStringLiteral("create unique index idx_1 on [T] ([a])"));
    // Takes the third space-separated word, the index name in "create index NAME on ...".
    const QString second = sqls[1].section(QLatin1Char(' '), 2, 2);
    EXPECT_NE(second.toLower(), QStringLiteral("idx_1"));
    // Only the prefix of the new name is checked, not its full text.
    EXPECT_TRUE(second.startsWith(QStringLiteral("id_")));
    EXPECT_TRUE(sqls[1].endsWith(QStringLiteral(" on [T] ([a],[b])")));
    // The full text is the table statement followed by each index statement, each one ending in
    // CrLf.
    EXPECT_EQ(creator->GetFullSql(), creator->GetSql() + CrLf + sqls[0] + CrLf + sqls[1] + CrLf);
}

// Names that agree in their first 64 characters stay distinct columns in Access, each with its
// own type and key mark, and indexes follow the renamed column.
TEST_F(TableCreatorTest, LongColumnNamesThatAgreeWhenCutGetDistinctNames)
{
    // Sixty-four is the Access field name limit, so both long names cut down to this same stem.
    const QString stem(64, u'c');
    const QString first = stem + QStringLiteral("_first");
    const QString second = stem + QStringLiteral("_second");
    TTableInfo info = MakeInfo(QStringLiteral("T"), {{first, QStringLiteral("integer")},
                                                     {second, QStringLiteral("varchar(10)")}});
    info.PrimaryKeys.addPair(first, QStringLiteral("-1"));
    AddIndex(info, QStringLiteral("by_second"), second, false);
    const auto creator = CreatorOf(QStringLiteral("Access"));
    creator->SetTableInfo(&info);
    creator->BuildStatements();
    // The second name collides after cutting, so it is cut to 62 characters and "_2" is appended,
    // keeping it at 64.
    const QString secondEmitted = stem.left(62) + QStringLiteral("_2");
    EXPECT_EQ(creator->GetEmittedNames(), QStringList({stem, secondEmitted}));
    const QStringList lines = creator->GetSql().split(CrLf);
    // The key mark stays with the first column, so its line carries not null even though its name
    // changed.
    EXPECT_EQ(lines[1], QLatin1Char('[') + stem + QStringLiteral("] integer not null ,"));
    EXPECT_EQ(lines[2], QLatin1Char('[') + secondEmitted + QStringLiteral("] varchar(10),"));
    // The index names the renamed column, not the column name given in the table info.
    EXPECT_EQ(creator->GetIndexSqls(),
              QStringList({QStringLiteral("create index by_second on [T] ([") + secondEmitted + QStringLiteral("])")}));

    // Many such names: every suffix keeps the name within the limit and unused.
    TTableInfo many = MakeInfo(QStringLiteral("T"), {});
    // Twelve names that all cut to the same stem; the suffix grows to "_12" on the twelfth, so the
    // stem is cut to 61 characters, 61 + 3 = 64.
    for (int i = 0; i < 12; ++i) {
        many.FieldNames.add(stem + QString::number(i));
        many.FieldTypes.addPair(stem + QString::number(i), QStringLiteral("integer"));
    }
    // The same creator is reused with a new table info; the checks below read the emitted names of
    // this second build.
    creator->SetTableInfo(&many);
    creator->BuildStatements();
    QStringList lowered;
    for (const QString &name : creator->GetEmittedNames()) {
        EXPECT_LE(name.size(), 64);
        lowered.append(name.toLower());
    }
    // Names are compared in lower case, so they must differ ignoring case and not just in letter
    // case.
    lowered.removeDuplicates();
    EXPECT_EQ(lowered.size(), 12);
    EXPECT_EQ(creator->GetEmittedNames().last(), stem.left(61) + QStringLiteral("_12"));
}

TEST_F(TableCreatorTest, NamesAreNormalised)
{
    struct Case
    {
        const char *kind;
        QString name;
        QString table;
        QString field;
    };
    // Three hundred characters exceed every limit: Access cuts table names to 255 and field names
    // to 64, while SQLite cuts both to 255.
    const QString longName(300, u'n');
    // Separators such as spaces, slashes, <br/> and <br>, pipes, semicolons, colons, hyphens, plus
    // signs, commas, dots, tabs and full-width parentheses become underscores. Characters such as
    // ( ) $ # ' are removed, and surrounding spaces, brackets and quotes are dropped.
    const Case cases[] = {
        {"Access", QStringLiteral("Sales 2019/Q1"), QStringLiteral("Sales_2019_Q1"), QStringLiteral("Sales_2019_Q1")},
        {"Access", QStringLiteral("  [Order \"Details\"] "), QStringLiteral("Order_Details"), QStringLiteral("Order_Details")},
        {"Access", QStringLiteral("cost($)#'x'"), QStringLiteral("costx"), QStringLiteral("costx")},
        {"Access", QStringLiteral("a<br/>b<br>c|d;e:f-g+h,i.j\tk"), QStringLiteral("a_b_c_d_e_f_g_h_i_j_k"),
         QStringLiteral("a_b_c_d_e_f_g_h_i_j_k")},
        {"Access", QStringLiteral("金额（元）"), QStringLiteral("金额_元_"), QStringLiteral("金额_元_")},
        {"Access", longName, longName.left(255), longName.left(64)},
        {"Sqlite", longName, longName.left(255), longName.left(255)},
    };
    for (const Case &c : cases) {
        const auto creator = CreatorOf(QString::fromUtf8(c.kind));
        EXPECT_EQ(creator->NormalizeTableName(c.name), c.table) << c.name.toStdString();
        EXPECT_EQ(creator->NormalizeFieldName(c.name), c.field) << c.name.toStdString();
        // A normalised name passes validation.
        EXPECT_EQ(creator->ValidateFieldName(c.field), QString()) << c.field.toStdString();
    }
}

TEST_F(TableCreatorTest, ValidationNamesTheOffendingCharacters)
{
    const auto creator = CreatorOf(QStringLiteral("Access"));
    struct Case
    {
        QString name;
        QString table;
        QString field;
        QString index;
    };
    // An empty message means the name is valid. The messages are compared exactly, including their
    // spacing. A 65-character name passes the table limit but fails the 64-character field and
    // index limits; at 256 characters all three fail.
    const Case cases[] = {
        {QStringLiteral("Orders"), QString(), QString(), QString()},
        {QStringLiteral("Sales 2019/Q1"), QStringLiteral("Table Name can not contain char \"   /  \"."),
         QStringLiteral("Field Name can not contain char \"   /  \"."),
         QStringLiteral("Index Name can not contain char \"   /  \".")},
        {QStringLiteral("a(b)$"), QStringLiteral("Table Name can not contain char \" ( ) $  \"."),
         QStringLiteral("Field Name can not contain char \" ( ) $  \"."),
         QStringLiteral("Index Name can not contain char \" ( ) $  \".")},
        {QString(65, u'x'), QString(), QStringLiteral("Field Name length can not > 64."),
         QStringLiteral("Index Name length can not > 64.")},
        {QString(256, u'x'), QStringLiteral("Table Name length can not > 255."),
         QStringLiteral("Field Name length can not > 64."), QStringLiteral("Index Name length can not > 64.")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(creator->ValidateTableName(c.name), c.table) << c.name.toStdString();
        EXPECT_EQ(creator->ValidateFieldName(c.name), c.field) << c.name.toStdString();
        EXPECT_EQ(creator->ValidateIndexName(c.name), c.index) << c.name.toStdString();
    }
}

TEST_F(TableCreatorTest, AccessTypeNamesOfTheDialogBecomeJetTypes)
{
    const auto creator = CreatorOf(QStringLiteral("Access"));
    // Display names from the dialog map to Jet type names; a sized text type passes through
    // unchanged.
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("Date/Time"), QStringLiteral("DateTime")}, {QStringLiteral("AutoNumber"), QStringLiteral("Counter")},
        {QStringLiteral("Yes/No"), QStringLiteral("YESNO")},       {QStringLiteral("OLE Object"), QStringLiteral("LONGBINARY")},
        {QStringLiteral("Text(20)"), QStringLiteral("Text(20)")},
    };
    for (const auto &[display, jet] : cases)
        EXPECT_EQ(creator->ConvertTypeName(display), jet);
    // SQLite does no such mapping and returns the display name as given.
    EXPECT_EQ(CreatorOf(QStringLiteral("Sqlite"))->ConvertTypeName(QStringLiteral("Yes/No")), QStringLiteral("Yes/No"));
}

// A failing create-table statement leaves the indexes unrun; CreateTable keeps them for later.
TEST_F(TableCreatorTest, IndexesRunOnlyAfterTheTableWasCreated)
{
    TTableInfo info = MakeInfo(QStringLiteral("T"), {{QStringLiteral("a"), QStringLiteral("integer")}});
    AddIndex(info, QStringLiteral("idx_a"), QStringLiteral("a"), false);
    const auto creator = CreatorOf(QStringLiteral("Access"));
    RecordingExecutor executor;
    creator->SetSqlExecutor(&executor);
    creator->SetTableInfo(&info);

    // CreateTable runs only the table statement; the index statement waits until CreateIndexes is
    // called.
    EXPECT_TRUE(creator->CreateTable());
    EXPECT_EQ(executor.statements, QStringList({creator->GetSql()}));
    creator->CreateIndexes();
    EXPECT_EQ(executor.statements, QStringList({creator->GetSql(), creator->GetIndexSqls().first()}));

    executor.statements.clear();
    // Refusing the table statement makes CreateAll throw the executor's exception and record
    // nothing, so no index statement was run after the failure.
    executor.refusePrefix = QStringLiteral("create table");
    EXPECT_THROW(creator->CreateAll(), Exception);
    EXPECT_TRUE(executor.statements.isEmpty());
}

TEST_F(TableCreatorTest, ColumnListForTheDialog)
{
    const auto creator = CreatorOf(QStringLiteral("Access"));
    TTableCreateHelper helper;
    // Empty and repeated names, compared ignoring case, are made distinct: the empty name at
    // position two becomes Field_2, "A" becomes A_2, the second "a" becomes a_3, and "Field_2"
    // then collides with the generated name and becomes Field_2_2.
    helper.ColumnNames = QStringList{QStringLiteral("a"), QString(), QStringLiteral("A"), QStringLiteral("a"),
                                     QStringLiteral("Field_2")};
    StringList expected;
    for (const char *name : {"a", "Field_2", "A_2", "a_3", "Field_2_2"})
        expected.addPair(QString::fromUtf8(name), creator->GetDefaultTypeText());
    EXPECT_EQ(TCreateTableCommand::BuildColumnList(helper, *creator).text(), expected.text());

    // Typed columns win over the plain names.
    helper.BuildColumnTypes(StringList{QStringLiteral("n=ftInteger"), QStringLiteral("=ftMemo")}, QStringLiteral("Access"));
    const StringList typed = TCreateTableCommand::BuildColumnList(helper, *creator);
    ASSERT_EQ(typed.count(), 2);
    EXPECT_EQ(typed.name(0), QStringLiteral("n"));
    EXPECT_EQ(typed.name(1), QStringLiteral("Field_2"));
    // The second column takes its type as the helper converted it for Access.
    EXPECT_EQ(typed.valueFromIndex(1), helper.ColumnTypes.valueFromIndex(1));
    EXPECT_FALSE(typed.valueFromIndex(0).isEmpty());
}
