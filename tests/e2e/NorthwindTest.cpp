// The Northwind database converted table by table into new Access files by a hand-written
// tables-to-tables session run unattended: every destination table is created by the run, and
// every value that an independent reader finds equals the source's.
#include "AccessOracle.h"
#include "QuillmoorRunTest.h"
#include "SqliteSource.h"
#include "TestPaths.h"

namespace {

// Written as a user writes it: every Northwind table to a table of the same name that the run
// creates. "Order Details" holds a blank, so the comma list quotes it.
const char NorthwindSession[] = R"([Load]
ConvertType=TableSetToTableSet
SourceType=TableSet
DestType=TableSet
SourceSchema=
ShowViews=0
SelectedItems=Categories,CustomerCustomerDemo,CustomerDemographics,Customers,Employees,EmployeeTerritories,"Order Details",Orders,Products,Regions,Shippers,Suppliers,Territories
DestSchema=
LoadType=Append
TableMaps=-1;Categories;To Be Created|-1;CustomerCustomerDemo;To Be Created|-1;CustomerDemographics;To Be Created|-1;Customers;To Be Created|-1;Employees;To Be Created|-1;EmployeeTerritories;To Be Created|-1;Order Details;To Be Created|-1;Orders;To Be Created|-1;Products;To Be Created|-1;Regions;To Be Created|-1;Shippers;To Be Created|-1;Suppliers;To Be Created|-1;Territories;To Be Created
FieldsMaps=
ErrorsToAllow=0

[SourceDB]
DBType=Sqlite
Database=@SOURCE@

[TargetDB]
DBType=Access
Database=@TARGET@
)";

class NorthwindTest : public QuillmoorRunTest, public ::testing::WithParamInterface<const char *>
{
};

} // namespace

TEST_P(NorthwindTest, EveryTableArrivesValueForValue)
{
    QM_REQUIRE_FIXTURES();
    QM_REQUIRE_ORACLE();
    const QString sourceDb = Path(QStringLiteral("northwind.db"));
    SqliteSource source(sourceDb);
    // One transaction: statement by statement, every insert would wait for its own sync.
    source.Exec("begin;\n" + testpaths::northwindScript() + "\ncommit;");
    const QString target = CreateAccessFile(QStringLiteral("northwind") + QLatin1String(GetParam()));
    QByteArray session(NorthwindSession);
    session.replace("@SOURCE@", sourceDb.toUtf8()).replace("@TARGET@", target.toUtf8());

    const QStringList messages = Messages(RunSession(WriteFile(QStringLiteral("northwind.ula"), session)));

    QStringList tables;
    for (const QVariantList &row : source.Rows(QStringLiteral(
             "select name from sqlite_master where type = 'table' and name not like 'sqlite_%' order by name")))
        tables.append(row.at(0).toString());
    const QString count = QString::number(tables.count());
    EXPECT_TRUE(messages.contains(QStringLiteral("Succeeded ") + count + QStringLiteral(" tables"))) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("Failed (partly) 0 tables"))) << messages.join(u'\n').toStdString();

    const testcmd::CommandRun check = CheckAccessFile(target);
    EXPECT_EQ(check.exitCode, 0) << check.out;
    EXPECT_NE(check.out.find(": ok"), std::string::npos) << check.out;

    for (const QString &table : tables) {
        SCOPED_TRACE(table.toStdString());
        const QHash<QString, QString> types = AccessOracle::ColumnTypes(AccessOracle::Table(target, table));
        const QStringList columns = source.ColumnNames(table);
        ASSERT_EQ(types.count(), columns.count());
        QStringList expected;
        for (const QVariantList &row : source.Rows(QStringLiteral("select * from [%1]").arg(table))) {
            QStringList values;
            for (int i = 0; i < row.count(); ++i)
                values.append(AccessOracle::SourceText(row.at(i), types.value(columns.at(i))));
            expected.append(values.join(u'|'));
        }
        std::sort(expected.begin(), expected.end());
        const QStringList actual = AccessOracle::Rows(target, table);
        ASSERT_EQ(actual.count(), expected.count());
        for (int i = 0; i < expected.count(); ++i)
            EXPECT_EQ(actual.at(i), expected.at(i));
    }
}

INSTANTIATE_TEST_SUITE_P(BothFormats, NorthwindTest, ::testing::Values(".mdb", ".accdb"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param + 1);
                         });
