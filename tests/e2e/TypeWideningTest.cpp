// Tables the program creates hold every value the SQLite source has, whatever the declared types
// promise: longer texts, 64-bit integers, other storage classes, generated columns and numeric
// declarations. Run with the tables= action and with a tables-to-tables session; an independent
// reader checks every value, no row is refused, and the log names each widening.
#include "AccessOracle.h"
#include "QuillmoorRunTest.h"
#include "SessionFile.h"
#include "SqliteSource.h"

#include <QDir>
#include <QJsonArray>
#include <QRandomGenerator>

namespace {

// Each column of wide breaks its declaration in a chosen way: name holds 28 characters in
// varchar(10), big exceeds a 32-bit integer, mixed holds text, integer and real, memo holds a
// blob, flag holds 2, and born holds text and an integer. gen has one virtual and one stored
// generated column.
const char WideSource[] = R"(
create table wide (
  id integer primary key,
  name varchar(10),
  big integer,
  d decimal(10,5),
  f float,
  dp double precision,
  i8 int8,
  bi bigint,
  mixed integer,
  memo text,
  flag boolean,
  born date,
  code text unique
);
insert into wide values (1, 'a name of twenty-eight chars', 3000000000, 3.14159, 1.5, 2.25, 9000000000, -9000000000, 'abc', 'plain text', 1, '2020-01-02', 'c1');
insert into wide values (2, 'short', 1700000000123456789, 12345.5, -0.125, 1e300, 7, 8, 42, x'00FF10', 0, 'not a date', null);
insert into wide values (3, null, -5, null, 3, 4, null, null, 3.5, 'more', 2, 20200102, null);
create table gen (
  a int,
  b int generated always as (a * 2) virtual,
  c text,
  d int generated always as (a + 1) stored
);
insert into gen (a, c) values (1, 'x'), (20, 'y'), (null, 'z');
)";

// The text of a source value and of the value the independent reader found, made comparable for
// the destination type: numbers as numbers, binary as hex, exact decimals digit for digit.
QString SourceSide(const QVariant &Value, const QString &DestType)
{
    // An invalid QVariant is SQL null in SqliteSource's rows.
    if (!Value.isValid())
        return QStringLiteral("<null>");
    // Binary destinations compare as uppercase hex of the bytes, a text value by its UTF-8 bytes;
    // x'00FF10' gives "00FF10".
    if (DestType == QLatin1String("ole") || DestType == QLatin1String("binary")) {
        const QByteArray bytes = Value.typeId() == QMetaType::QByteArray ? Value.toByteArray() : Value.toString().toUtf8();
        return QString::fromLatin1(bytes.toHex().toUpper());
    }
    // Integers bound for numeric or text columns keep every digit, so 1700000000123456789 is not
    // rounded through a double.
    if (Value.typeId() == QMetaType::LongLong && (DestType == QLatin1String("numeric") || DestType == QLatin1String("text")
                                                  || DestType == QLatin1String("memo")))
        return QString::number(Value.toLongLong());
    // Other numbers go through the same NumberText as the destination side; for a boolean
    // destination any nonzero value is "true".
    if (Value.typeId() == QMetaType::LongLong || Value.typeId() == QMetaType::Double) {
        if (DestType == QLatin1String("boolean"))
            return Value.toDouble() != 0 ? QStringLiteral("true") : QStringLiteral("false");
        return AccessOracle::NumberText(Value.toDouble());
    }
    if (DestType == QLatin1String("datetime"))
        return AccessOracle::DateText(Value.toString());
    return Value.toString();
}

QString DestSide(const QJsonValue &Value, const QString &DestType, const QVariant &Source)
{
    // Missing and null JSON values both count as <null>, matching an invalid source value.
    if (Value.isNull() || Value.isUndefined())
        return QStringLiteral("<null>");
    if (Value.isDouble())
        return AccessOracle::NumberText(Value.toDouble());
    if (Value.isBool())
        return Value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    const QString text = Value.toString();
    // A double kept as text or Decimal reads back as its own digits; compared as the number.
    if (Source.typeId() == QMetaType::Double)
        return AccessOracle::NumberText(text.toDouble());
    Q_UNUSED(DestType);
    return text;
}

// Compares every row of Table with the source, value by value; returns the destination types.
QHash<QString, QString> ExpectSameRows(const SqliteSource &Source, const QString &Target, const QString &Table)
{
    const QJsonObject dest = AccessOracle::Table(Target, Table);
    const QHash<QString, QString> types = AccessOracle::ColumnTypes(dest);
    QStringList columns;
    for (const QVariantList &row : Source.Rows(QStringLiteral("select name from pragma_table_xinfo('%1')").arg(Table)))
        columns.append(row.at(0).toString());
    EXPECT_EQ(types.count(), columns.count()) << Table.toStdString();
    const QJsonArray destRows = dest.value(QLatin1String("rows")).toArray();
    QStringList expected;
    QStringList actual;
    const QList<QVariantList> sourceRows = Source.Rows(QStringLiteral("select * from [%1]").arg(Table));
    EXPECT_EQ(destRows.count(), sourceRows.count()) << Table.toStdString();
    // Rows are matched by their first column, which identifies them in these tables.
    for (const QVariantList &row : sourceRows) {
        QStringList values;
        for (int i = 0; i < row.count(); ++i)
            values.append(SourceSide(row.at(i), types.value(columns.at(i))));
        expected.append(values.join(u'|'));
        // Destination rows are searched for the one whose first column matches; a source row with
        // no match adds nothing to actual, and the final comparison then fails.
        for (const QJsonValue destRow : destRows) {
            const QJsonObject object = destRow.toObject();
            if (DestSide(object.value(columns.at(0)), types.value(columns.at(0)), row.at(0)) != values.at(0))
                continue;
            QStringList found;
            for (int i = 0; i < row.count(); ++i)
                found.append(DestSide(object.value(columns.at(i)), types.value(columns.at(i)), row.at(i)));
            actual.append(found.join(u'|'));
            break;
        }
    }
    EXPECT_EQ(actual, expected) << Table.toStdString();
    return types;
}

// How often Line was logged, by whichever logger (a level prefix such as "[info]" before it).
int TimesLogged(const QStringList &Messages, const QString &Line)
{
    int times = 0;
    for (const QString &message : Messages)
        times += message == Line || message.endsWith(QLatin1Char('\t') + Line) ? 1 : 0;
    return times;
}

QStringList BadFiles(const QString &Home)
{
    // Rejected rows would be written to files whose names contain "_bad" under the
    // Documents/Quillmoor folder of Home.
    return QDir(Home + QStringLiteral("/Documents/Quillmoor")).entryList({QStringLiteral("*_bad*")}, QDir::Files);
}

class TypeWideningTest : public QuillmoorRunTest, public ::testing::WithParamInterface<const char *>
{
protected:
    // Converts every table of SourceDb into a new Access file, by the action of the test's
    // parameter, and returns the log.
    QString Convert(const QString &SourceDb, const QString &Target, const QStringList &Tables, bool Widen = true)
    {
        // With the tables parameter the tables= action runs and Tables is not used; Widen=false is
        // meaningful only on the session path.
        if (QLatin1String(GetParam()) == QLatin1String("tables")) {
            EXPECT_TRUE(Widen) << "the tables action always widens";
            return Run({QStringLiteral("tables=*"), QStringLiteral("sqlite_database=") + SourceDb,
                        QStringLiteral("access_database=") + Target});
        }
        // Unlike the tables action, the session path is given an Access file made beforehand under
        // the target's file name.
        CreateAccessFile(QFileInfo(Target).fileName());
        QStringList maps;
        for (const QString &table : Tables)
            maps.append(QStringLiteral("-1;") + table + QStringLiteral(";To Be Created"));
        SessionFile session(QStringLiteral("TableSetToTableSet"), SourceDb, Target);
        session.Set(QStringLiteral("SelectedItems"), Tables.join(u','))
            .Set(QStringLiteral("LoadType"), QStringLiteral("Append"))
            .Set(QStringLiteral("TableMaps"), maps.join(u'|'))
            .Set(QStringLiteral("ErrorsToAllow"), QStringLiteral("0"));
        // WidenCreatedTypes is written only to turn widening off; otherwise the session leaves it
        // unset.
        if (!Widen)
            session.Set(QStringLiteral("WidenCreatedTypes"), QStringLiteral("0"));
        return RunSession(WriteFile(QStringLiteral("wide.ula"), session.Text()));
    }
};

} // namespace

TEST_P(TypeWideningTest, EveryValueArrivesAndEachWideningIsLogged)
{
    QM_REQUIRE_ORACLE();
    const QString sourceDb = Path(QStringLiteral("wide.db"));
    SqliteSource source(sourceDb);
    source.Exec(WideSource);
    const QString target = Path(QStringLiteral("wide.accdb"));

    const QString log = Convert(sourceDb, target, {QStringLiteral("wide"), QStringLiteral("gen")});
    const QStringList messages = Messages(log);

    EXPECT_TRUE(messages.contains(QStringLiteral("Failed (partly) 0 tables"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("Bad File"))) << log.toStdString();
    EXPECT_TRUE(BadFiles(dir.path()).isEmpty()) << BadFiles(dir.path()).join(u' ').toStdString();
    // Each widening is logged exactly once, whichever logger prefix comes before it.
    for (const char *line : {"name: TEXT(10) widened to TEXT(28): the source holds longer values",
                             "big: LONG widened to DECIMAL(19,0): the source holds integers outside Long's range",
                             "mixed: LONG widened to TEXT(24): the source holds values of other kinds",
                             "memo: MEMO widened to OLE OBJECT: the source holds values of other kinds",
                             "flag: YESNO widened to LONG: the source holds numbers other than 0 and 1",
                             "born: DATETIME widened to TEXT(10): the source holds values that are not dates",
                             "b: generated column, copied as an ordinary column holding its values",
                             "d: generated column, copied as an ordinary column holding its values"})
        EXPECT_EQ(TimesLogged(messages, QLatin1String(line)), 1) << line << "\n" << log.toStdString();
    // Declarations the type map now sends to numbers, and columns whose values fit: no widening.
    for (const char *column : {"d:", "f:", "dp:", "i8:", "bi:", "id:"})
        EXPECT_TRUE(messages.filter(QRegularExpression(QStringLiteral("\\b%1 .* widened").arg(QLatin1String(column)))).isEmpty())
            << column << "\n" << log.toStdString();

    // Every value of wide must arrive as the independent reader sees it.
    const QHash<QString, QString> types = ExpectSameRows(source, target, QStringLiteral("wide"));
    EXPECT_EQ(types.value(QStringLiteral("d")), QStringLiteral("numeric"));
    EXPECT_EQ(types.value(QStringLiteral("f")), QStringLiteral("double"));
    EXPECT_EQ(types.value(QStringLiteral("dp")), QStringLiteral("double"));
    EXPECT_EQ(types.value(QStringLiteral("i8")), QStringLiteral("numeric"));
    EXPECT_EQ(types.value(QStringLiteral("bi")), QStringLiteral("numeric"));
    // The 64-bit integer arrives digit for digit, not as the nearest double.
    const QJsonObject wide = AccessOracle::Table(target, QStringLiteral("wide"));
    QStringList bigs;
    for (const QJsonValue row : wide.value(QLatin1String("rows")).toArray())
        bigs.append(row.toObject().value(QLatin1String("big")).toString());
    EXPECT_TRUE(bigs.contains(QStringLiteral("1700000000123456789"))) << bigs.join(u' ').toStdString();
    // gen's generated columns arrive as ordinary columns holding the computed values, e.g. a = 20
    // gives b = 40 and d = 21.
    ExpectSameRows(source, target, QStringLiteral("gen"));

    const testcmd::CommandRun check = CheckAccessFile(target);
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

// Instances are named tables and session after their parameter.
INSTANTIATE_TEST_SUITE_P(BothWays, TypeWideningTest, ::testing::Values("tables", "session"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

// With the session option off, the declared types hold: the long text is refused and logged.
TEST_F(QuillmoorRunTest, WideningOffKeepsTheDeclaredTypes)
{
    QM_REQUIRE_ORACLE();
    const QString sourceDb = Path(QStringLiteral("narrow.db"));
    SqliteSource source(sourceDb);
    source.Exec("create table t (id integer primary key, name varchar(10));"
                "insert into t values (1, 'short'), (2, 'a name of twenty-eight chars');");
    const QString target = CreateAccessFile(QStringLiteral("narrow.mdb"));
    SessionFile session(QStringLiteral("TableSetToTableSet"), sourceDb, target);
    session.Set(QStringLiteral("SelectedItems"), QStringLiteral("t"))
        .Set(QStringLiteral("LoadType"), QStringLiteral("Append"))
        .Set(QStringLiteral("TableMaps"), QStringLiteral("-1;t;To Be Created"))
        .Set(QStringLiteral("ErrorsToAllow"), QStringLiteral("0"))
        .Set(QStringLiteral("WidenCreatedTypes"), QStringLiteral("0"));
    const QString log = RunSession(WriteFile(QStringLiteral("narrow.ula"), session.Text()));
    // Row 2's 28-character name exceeds varchar(10), so it is refused and only row 1 arrives.
    EXPECT_FALSE(log.contains(QLatin1String("widened"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QLatin1String("longer than the column's 10"))) << log.toStdString();
    EXPECT_EQ(AccessOracle::Rows(target, QStringLiteral("t")), QStringList{QStringLiteral("1|short")});
}

// Random tables whose values ignore their declared types: nothing is refused.
TEST_F(QuillmoorRunTest, RandomTablesOfAnyValuesConvertWithoutRejectedRows)
{
    QM_REQUIRE_ORACLE();
    const QString sourceDb = Path(QStringLiteral("random.db"));
    SqliteSource source(sourceDb);
    // The empty declaration gives a column with no declared type.
    const QStringList declarations{"integer", "int", "varchar(5)", "char(3)", "text", "real", "float", "double",
                                   "decimal(6,2)", "numeric", "bigint", "boolean", "date", "datetime", "blob", ""};
    // A fresh seed each run; SCOPED_TRACE puts it into every failure message of the test.
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    // Seven kinds of value: null, a small integer in [-3, 3), a 64-bit integer shifted right by 0
    // to 63 bits to spread its size, a double in [-5e5, 5e5) with 17 significant digits, lowercase
    // text of 0 to 299 letters, a date '2021-03-01' to '2021-03-08', and a blob.
    const auto value = [&]() -> QByteArray {
        switch (random.bounded(7)) {
        case 0:
            return "null";
        case 1:
            return QByteArray::number(random.bounded(-3, 3));
        case 2:
            return QByteArray::number(static_cast<qint64>(random.generate64()) >> random.bounded(64));
        case 3:
            return QByteArray::number(random.generateDouble() * 1e6 - 5e5, 'g', 17);
        case 4: {
            QByteArray text;
            for (int i = random.bounded(300); i > 0; --i)
                text += static_cast<char>('a' + random.bounded(26));
            return "'" + text + "'";
        }
        case 5:
            return "'2021-03-0" + QByteArray::number(random.bounded(1, 9)) + "'";
        default:
            // Setting bit 28 makes the 32-bit value at least 0x10000000, so it always has exactly
            // 8 hex digits, the even count an x'' literal needs.
            return "x'" + QByteArray::number(random.generate() | 0x10000000u, 16) + "'";
        }
    };
    QStringList tables;
    QByteArray script = "begin;";
    // Four tables r0 to r3, each with an id and 1 to 6 random columns, and 30 rows with ids 0 to
    // 29.
    for (int t = 0; t < 4; ++t) {
        const QString table = QStringLiteral("r%1").arg(t);
        tables.append(table);
        QByteArrayList columns{"id integer primary key"};
        const int width = 1 + random.bounded(6);
        for (int c = 0; c < width; ++c)
            columns.append("c" + QByteArray::number(c) + " " + declarations.at(random.bounded(declarations.size())).toUtf8());
        script += "create table " + table.toUtf8() + " (" + columns.join(", ") + ");";
        for (int r = 0; r < 30; ++r) {
            QByteArrayList values{QByteArray::number(r)};
            for (int c = 0; c < width; ++c)
                values.append(value());
            script += "insert into " + table.toUtf8() + " values (" + values.join(", ") + ");";
        }
    }
    source.Exec(script + "commit;");
    const QString target = Path(QStringLiteral("random.accdb"));

    const QString log = Run({QStringLiteral("tables=*"), QStringLiteral("sqlite_database=") + sourceDb,
                             QStringLiteral("access_database=") + target});

    EXPECT_TRUE(Messages(log).contains(QStringLiteral("Failed (partly) 0 tables"))) << log.toStdString();
    EXPECT_TRUE(BadFiles(dir.path()).isEmpty()) << log.toStdString();
    // No row may be refused: every table must hold all 30 of its rows.
    for (const QString &table : tables)
        EXPECT_EQ(AccessOracle::Rows(target, table).count(), 30) << table.toStdString();
}
