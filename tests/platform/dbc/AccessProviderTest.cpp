// The Access provider read against Access's own files and the independent mdb-reader.
#include "QtPrinters.h"
#include "TestPaths.h"

#include "platform/dbc/Connection.h"
#include "platform/dbc/MetaData.h"
#include "platform/dbc/Query.h"
#include "platform/dbc/access/AccessSelect.h"
#include "util/Exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace dbc;

namespace {

// Each file here is read both by the provider and by the node oracle; both .mdb and .accdb files
// are included.
const char *const OracleFixtures[] = {
    "testV1997.mdb",        "testV2000.mdb",          "testV2007.accdb",
    "testV2010.accdb",      "fixedNumericTestV2000.mdb", "fixedTextTestV2000.mdb",
    "delTestV2000.mdb",     "overflowTestV2000.mdb",
    "indexTestV2010.accdb",
};

QString fixture(const char *name)
{
    // Fixture files are looked up in the access folder under the shared fixtures directory.
    return testpaths::fixturesDir() + QStringLiteral("/access/") + QLatin1String(name);
}

// Runs the mdb-reader oracle; empty when it cannot run.
QByteArray oracle(const QStringList &arguments)
{
    // Waits up to 120000 ms. Given a file only, the script's output is split into one table name
    // per line below; given a file and a table, it is parsed as a JSON object with columns and
    // rows.
    QProcess node;
    node.start(QStringLiteral("node"),
               QStringList{QStringLiteral(QM_SOURCE_DIR "/tools/oracle/mdb-json.mjs")} + arguments);
    if (!node.waitForFinished(120000) || node.exitStatus() != QProcess::NormalExit || node.exitCode() != 0)
        return QByteArray();
    return node.readAllStandardOutput();
}

// Exact decimal texts may differ in trailing zeros only.
QString normalizedDecimal(QString text)
{
    // Only texts with a point are trimmed, so "12.500" becomes "12.5" and "12.000" becomes "12",
    // while "1200" keeps its zeros.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

// One value in a form both readers can be compared in.
QString canonical(const QVariant &value, const QString &type)
{
    if (value.isNull())
        return QStringLiteral("<null>");
    if (type == QLatin1String("boolean"))
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (type == QLatin1String("float"))
        return QString::number(static_cast<float>(value.toDouble()), 'g', 9);
    if (type == QLatin1String("double") || type == QLatin1String("byte") || type == QLatin1String("integer")
        || type == QLatin1String("long"))
        return QString::number(value.toDouble(), 'g', 17);
    if (type == QLatin1String("currency") || type == QLatin1String("numeric"))
        return normalizedDecimal(value.toString());
    return value.toString();
}

QString canonical(const Field &field, const QString &type)
{
    if (field.isNull())
        return canonical(QVariant(), type);
    if (type == QLatin1String("binary") || type == QLatin1String("ole"))
        return QString::fromLatin1(field.asBytes().toHex().toUpper());
    if (type == QLatin1String("boolean"))
        return canonical(field.asBoolean(), type);
    // Other provider values are read as text and then follow the same QVariant rules as the
    // oracle's values.
    return canonical(QVariant(field.asString()), type);
}

// The code each mdb-reader type must get without "UseUnicode" ("long" may be an AutoNumber).
QList<FieldType> expectedCodes(const QString &oracleType)
{
    // Several codes are accepted where the provider may use either, such as the two for "binary".
    // A type missing from this table yields an empty list, so its column fails the check.
    static const QHash<QString, QList<FieldType>> codes = {
        {"text", {ftString}},          {"memo", {ftMemo}},         {"byte", {ftSmallint}},
        {"integer", {ftSmallint}},     {"long", {ftInteger, ftAutoInc}}, {"bigint", {ftLargeint}},
        {"float", {ftFloat}},          {"double", {ftFloat}},      {"currency", {ftCurrency}},
        {"numeric", {ftFMTBcd}},       {"datetime", {ftDateTime}}, {"boolean", {ftBoolean}},
        {"binary", {ftBytes, ftVarBytes}}, {"ole", {ftBlob}},     {"repid", {ftGuid}},
        {"complex", {ftInteger}},
    };
    return codes.value(oracleType);
}

class AccessProviderTest : public ::testing::Test
{
protected:
    void SetUp() override { QM_REQUIRE_FIXTURES(); }

    static void connect(Connection &connection, const QString &file)
    {
        connection.setProviderName(QStringLiteral("Access"));
        connection.setDatabase(file);
        // dvAuto leaves the file version to the provider; the opening test below shows that an
        // unknown value is refused.
        connection.specificOptions().setValue(QStringLiteral("DriverVersion"), QStringLiteral("dvAuto"));
        connection.connect();
    }
};

} // namespace

TEST_F(AccessProviderTest, TablesReadLikeTheIndependentReader)
{
    // A first run against one fixture checks that the oracle can run at all. Its absence fails the
    // test on CI and skips it elsewhere.
    if (oracle({fixture("testV2000.mdb")}).isEmpty()) {
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "the mdb-reader oracle cannot run";
        GTEST_SKIP() << "node or mdb-reader missing (scripts/install-deps installs them)";
    }
    for (const char *name : OracleFixtures) {
        const QString file = fixture(name);
        Connection connection;
        connect(connection, file);
        const QStringList tables = QString::fromUtf8(oracle({file})).split(u'\n', Qt::SkipEmptyParts);
        for (const QString &table : tables) {
            // Tables whose names start with MSys are left out of the comparison.
            if (table.startsWith(QLatin1String("MSys")))
                continue;
            const QJsonObject expected = QJsonDocument::fromJson(oracle({file, table})).object();
            const QJsonArray columns = expected.value("columns").toArray();
            const QJsonArray rows = expected.value("rows").toArray();
            Query q(&connection);
            q.setFetchRows(7);
            q.setSql(QStringLiteral("select * from [%1]").arg(table));
            q.open();
            const QString where = QStringLiteral("%1 %2").arg(QLatin1String(name), table);
            // A column count mismatch would make the loops below index the wrong columns, so it
            // ends this test.
            ASSERT_EQ(q.fieldCount(), columns.size()) << where.toStdString();
            for (int c = 0; c < columns.size(); ++c) {
                const QJsonObject column = columns.at(c).toObject();
                EXPECT_EQ(q.field(c).name(), column.value("name").toString());
                EXPECT_TRUE(expectedCodes(column.value("type").toString()).contains(q.field(c).dataType()))
                    << where.toStdString() << "." << q.field(c).name().toStdString() << " is "
                    << fieldTypeName(q.field(c).dataType()).toStdString() << " for "
                    << column.value("type").toString().toStdString();
            }
            // Rows are compared as sets: without ORDER BY their order is the reader's own.
            QStringList expectedRows;
            for (const QJsonValue &row : rows) {
                QStringList values;
                for (const QJsonValue &column : columns) {
                    const QJsonObject c = column.toObject();
                    // Oracle values are looked up by column name and reduced by the same canonical
                    // rules as the provider's; each row then becomes its values joined by "|".
                    values.append(canonical(row.toObject().value(c.value("name").toString()).toVariant(),
                                            c.value("type").toString()));
                }
                expectedRows.append(values.join(u'|'));
            }
            QStringList readRows;
            for (; !q.eof(); q.next()) {
                QStringList values;
                for (int c = 0; c < columns.size(); ++c)
                    values.append(canonical(q.field(c), columns.at(c).toObject().value("type").toString()));
                readRows.append(values.join(u'|'));
            }
            // Sorting both lists makes the comparison a multiset check, so duplicate rows still
            // have to match in number.
            expectedRows.sort();
            readRows.sort();
            EXPECT_EQ(readRows, expectedRows) << where.toStdString();
        }
    }
}

TEST_F(AccessProviderTest, CatalogDescribesTablesColumnsAndKeys)
{
    Connection connection;
    connect(connection, fixture("testV2000.mdb"));
    MetaData md(&connection);
    md.setMetaDataKind("Tables");
    // Only tables of type TABLE are asked for; the expected list has four of them.
    md.restrictions().setValue("TABLE_TYPE", "TABLE");
    md.open();
    QStringList tables;
    for (; !md.eof(); md.next())
        tables.append(md.fieldByName("TABLE_NAME").asString());
    EXPECT_EQ(tables, (QStringList{"Table1", "Table2", "Table3", "Table4"}));

    md.setMetaDataKind("Columns");
    md.restrictions().clear();
    // The lowercase "table1" still finds Table1, so the name restriction ignores case here.
    md.restrictions().setValue("TABLE_NAME", "table1");
    md.open();
    QStringList columns;
    for (; !md.eof(); md.next()) {
        const QString type = md.fieldByName("DATA_TYPE").asString();
        // Only VARCHAR columns show a length, and other types print "-"; the last value is
        // NULLABLE, which is 0 only for I.
        const QString length = type == QLatin1String("VARCHAR") ? md.fieldByName("DATA_LENGTH").asString() : "-";
        columns.append(QStringLiteral("%1 %2(%3) %4")
                           .arg(md.fieldByName("COLUMN_NAME").asString(), type, length,
                                md.fieldByName("NULLABLE").asString()));
    }
    // The types, text lengths and NOT NULL marks mdb-schema reports for this table.
    EXPECT_EQ(columns.join(u','), QStringLiteral("A VARCHAR(50) 1,B VARCHAR(100) 1,C BYTE(-) 1,D SMALLINT(-) 1,"
                                                 "E INTEGER(-) 1,F DOUBLE(-) 1,G DATETIME(-) 1,H CURRENCY(-) 1,"
                                                 "I BIT(-) 0"));
    // Nine rows, one for each column from A to I.
    EXPECT_EQ(md.recordCount(), 9);

    // Only the TABLE_NAME restriction changes, while the kind stays Columns.
    md.restrictions().setValue("TABLE_NAME", "NoSuchTable");
    md.open();
    EXPECT_TRUE(md.eof()) << "an unknown table has no columns";
}

TEST_F(AccessProviderTest, PrimaryKeysAndIndexesComeFromTheTableDefinition)
{
    Connection connection;
    connect(connection, fixture("indexTestV2000.mdb"));
    for (const char *kind : {"Indexes", "IndexColumns", "SpecialColumns"}) {
        MetaData md(&connection);
        md.setMetaDataKind(kind);
        md.restrictions().setValue("TABLE_NAME", "Table1");
        md.open();
        // Each kind must return at least one row for Table1.
        EXPECT_FALSE(md.eof()) << kind;
        for (; !md.eof(); md.next()) {
            EXPECT_EQ(md.fieldByName("TABLE_NAME").asString(), QStringLiteral("Table1"));
            // Not every kind has a COLUMN_NAME field; findField then gives null and the check is
            // skipped.
            if (Field *column = md.findField("COLUMN_NAME")) {
                EXPECT_FALSE(column->asString().isEmpty()) << kind;
            }
        }
    }
}

TEST_F(AccessProviderTest, OpeningChecksTheFileAndItsOptions)
{
    QTemporaryDir dir;
    QFile junk(dir.filePath("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // A file with the right name but only zero bytes must fail to open rather than be read.
    junk.write(QByteArray(8192, '\0'));
    junk.close();
    const struct {
        QString file;
        QString driverVersion;
        QString message;
    } cases[] = {
        {dir.filePath("missing.accdb"), "dvAccdb", "Access database file not found"},
        {junk.fileName(), "dvAuto", "Can not open Access database"},
        {fixture("empty.mdb"), "dvOther", "Unknown DriverVersion: dvOther"},
    };
    for (const auto &c : cases) {
        Connection connection(QStringLiteral("Access"));
        connection.setDatabase(c.file);
        connection.specificOptions().setValue("DriverVersion", c.driverVersion);
        try {
            connection.connect();
            // Reaching this line means connect accepted the case; ADD_FAILURE records it but lets
            // the remaining cases run.
            ADD_FAILURE() << c.file.toStdString() << " opened";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(c.message)) << e.message().toStdString();
        }
    }
    Connection connection;
    connect(connection, fixture("empty2007.accdb"));
    // The engine version text is compared exactly.
    EXPECT_EQ(connection.serverVersion(), QStringLiteral("ACE 12"));
    EXPECT_THROW(connection.startTransaction(), Exception) << "a read-only file was opened for writing";
}

TEST_F(AccessProviderTest, TableReadsCountLimitAndDescribe)
{
    Connection connection;
    connect(connection, fixture("testV2000.mdb"));
    // Cases cover bracketed, backticked and bare names, TOP, and a false WHERE that must still
    // describe its columns. They also cover count over a subquery and a column list led by E.
    const struct {
        const char *sql;
        int rows;
        QString firstValue;
        FieldType firstType;
    } cases[] = {
        {"select * from [Table1]", 2, "abcdefg", ftString},
        {"SELECT TOP 1 * FROM Table1;", 1, "abcdefg", ftString},
        {"select * from `Table1` where 1=0", 0, "", ftString},
        {"select count(1) from [Table1]", 1, "2", ftInteger},
        {"select count(*) from (\nselect top 1 * from [Table1]\n) q", 1, "1", ftInteger},
        {"select E, A from Table1 where C = 2", 1, "333333333", ftInteger},
    };
    for (const auto &c : cases) {
        Query q(&connection);
        q.setSql(c.sql);
        // Record counting is switched on, so recordCount is checked against each statement's full
        // row count.
        q.setQueryRecordCount(true);
        q.open();
        // Even with no rows the statement must describe its fields, which the third case relies
        // on.
        ASSERT_GT(q.fieldCount(), 0) << c.sql;
        EXPECT_EQ(q.recordCount(), c.rows) << c.sql;
        // With no row, the first value is compared as empty text.
        EXPECT_EQ(q.eof() ? QString() : q.field(0).asString(), c.firstValue) << c.sql;
        EXPECT_EQ(fieldTypeName(q.field(0).dataType()), fieldTypeName(c.firstType)) << c.sql;
    }
}

TEST_F(AccessProviderTest, StatementsTakeNamedParameters)
{
    Connection connection;
    connect(connection, fixture("testV2000.mdb"));
    Query q(&connection);
    q.setSql("select A from Table1 where E = :e or G = :when");
    // Prepared once; each case only sets the parameters and reopens the query.
    q.prepare();
    const struct {
        qint64 e;
        QString when;
        QString a;
    } cases[] = {
        {333333333, "", "abcdefg"},
        {-1, "1981-12-12", "a"},
        {-1, "12/12/1981", "a"},
    };
    for (const auto &c : cases) {
        q.paramByName("e").setAsInteger(c.e);
        if (c.when.isEmpty())
            q.paramByName("when").setNull(ftDateTime);
        else
            q.paramByName("when").setAsString(c.when);
        q.open();
        ASSERT_FALSE(q.eof()) << c.when.toStdString();
        EXPECT_EQ(q.field(0).asString(), c.a);
        // Each case must match exactly one row.
        q.next();
        EXPECT_TRUE(q.eof());
    }
}

TEST_F(AccessProviderTest, ChangesAndUnknownNamesAreRefused)
{
    Connection connection;
    connect(connection, fixture("testV2000.mdb"));
    // Data changes, DDL, unknown tables or columns, and "?" placeholders must each raise an
    // Exception with a non-empty message.
    for (const char *refused : {"delete from Table1", "create table x (a integer)", "select * from [Missing]",
                                "select Nothing from Table1", "select * from Table1 where A = ?"}) {
        Query q(&connection);
        q.setSql(refused);
        try {
            q.open();
            ADD_FAILURE() << refused << " ran";
        } catch (const Exception &e) {
            EXPECT_FALSE(e.message().isEmpty()) << refused;
        }
    }
}
