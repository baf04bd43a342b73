// Converts a generated 6-column SQLite table through the engine's reader, writer and row loop
// into a new table of another database, and times `sqlite3 DB "select * from t"` beside it.
// Usage: bench_engine_convert [rows] [work folder]
#include "db/UTableStruct.h"
#include "db/access/UAccessDBClassInit.h"
#include "db/access/UAccessDateFormatParser.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "db/sqlite/USqliteDateFormatParser.h"
#include "engine/UConvertItem.h"
#include "engine/UGridDataConverter.h"
#include "engine/USqliteWriter.h"
#include "engine/UUniDBReader.h"
#include "platform/dbc/Connection.h"
#include "platform/dbc/Script.h"
#include "session/URttiUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A convert item that only hands the converter the reader and writer stored in its public fields;
// it does not own them, and main points them at objects on its own stack before running the
// converter.
class BenchItem : public TConvertItem
{
public:
    TDataReader *Reader = nullptr;
    TDataWriter *Writer = nullptr;
    void Prepare() override
    {
        SetReader(Reader);
        SetWriter(Writer);
    }
};

// Every connection gets ForceCreateDatabase set to True, which main relies on because it deletes
// both files just before opening them.
std::unique_ptr<dbc::Connection> Open(const QString &path)
{
    auto connection = std::make_unique<dbc::Connection>(QStringLiteral("SQLite"));
    connection->setDatabase(path);
    connection->specificOptions().setValue(QStringLiteral("ForceCreateDatabase"), QStringLiteral("True"));
    connection->connect();
    return connection;
}

void Run(dbc::Connection &connection, const QString &sql)
{
    dbc::Script script(&connection);
    script.setSql(sql);
    script.execute();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The recursive query below numbers rows from 1 up to this count; for 3 rows it makes ids
    // 1..3, qty i % 1000, and price i * 0.25, so row 3 has price 0.75.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    QTemporaryDir temp;
    // A folder given on the command line is kept after the run, while the default temporary one is
    // deleted when temp goes out of scope at the end of main.
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();
    RegisterSqliteDBClasses();
    RegisterAccessDBClasses();
    // The database classes and both date parsers are registered with the RTTI registry before any
    // reader, writer or table structure is made.
    TRttiUtil::RegisterClass<TSqliteDateFormatParser>();
    TRttiUtil::RegisterClass<TAccessDateFormatParser>();

    const QString sourcePath = QDir(folder).filePath(QStringLiteral("bench_source.db"));
    const QString destPath = QDir(folder).filePath(QStringLiteral("bench_dest.db"));
    QFile::remove(sourcePath);
    QFile::remove(destPath);
    auto source = Open(sourcePath);
    Run(*source, QStringLiteral(
                     "create table t (id integer, name text, qty integer, price double, born text, note text);"
                     "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                     "insert into t select i, 'name ' || i, i % 1000, i * 0.25, '2020-01-02 03:04:05', "
                     "'a note of moderate length ' || i from n;")
                     .arg(rows));
    auto dest = Open(destPath);
    // The destination declares born as datetime while the source holds it as text, so each row's
    // born value passes through a date conversion.
    Run(*dest, QStringLiteral("create table t (id integer, name text, qty integer, price double, born datetime, note text);"));

    TUniDBReader reader;
    reader.SetConnection(source.get());
    reader.TableName = QStringLiteral("t");
    reader.Sql = QStringLiteral("select * from t");
    TTableStruct structure;
    structure.SetDBType(QStringLiteral("Sqlite"));
    structure.TableName = QStringLiteral("t");
    // The list order becomes the field order given to SetFields, while FieldTypes is keyed by
    // name; both must name the same six columns as the two create statements.
    const QList<QPair<QString, dbc::FieldType>> columns{
        {QStringLiteral("id"), dbc::ftInteger}, {QStringLiteral("name"), dbc::ftWideString},
        {QStringLiteral("qty"), dbc::ftInteger}, {QStringLiteral("price"), dbc::ftFloat},
        {QStringLiteral("born"), dbc::ftDateTime}, {QStringLiteral("note"), dbc::ftWideString}};
    QStringList names;
    for (const auto &column : columns) {
        names.append(column.first);
        structure.FieldTypes.insert(column.first, column.second);
    }
    structure.SetFields(names);
    // Append adds to the empty destination table made above rather than replacing it.
    structure.ImportMode = QStringLiteral("Append");
    TSqliteWriter writer;
    writer.SetConnection(dest.get());
    writer.SetTableStruct(&structure);
    BenchItem item;
    item.Reader = &reader;
    item.Writer = &writer;
    TGridDataConverter converter;
    converter.SetConvertItem(&item);

    QElapsedTimer clock;
    clock.start();
    // Only the conversion is timed; generating the source table happens before the clock starts.
    converter.Execute();
    const double convertMs = static_cast<double>(clock.elapsed());

    clock.restart();
    QProcess sqlite;
    // Sending sqlite3's output to the null device times the query and its formatting without
    // terminal cost; waitForFinished(-1) waits with no timeout.
    sqlite.setStandardOutputFile(QProcess::nullDevice());
    sqlite.start(QStringLiteral("sqlite3"), {sourcePath, QStringLiteral("select * from t")});
    sqlite.waitForFinished(-1);
    const double sqliteMs = static_cast<double>(clock.elapsed());

    std::printf("rows: %d, converted: %d, errors: %d\n", rows, converter.GetStatus().ConvertedRows,
                converter.GetStatus().ErrorCount);
    // The rate divides the requested row count, not the converted count reported above, by the
    // elapsed seconds.
    std::printf("engine convert: %.0f ms (%.0f rows/s)\n", convertMs, rows / (convertMs / 1000.0));
    std::printf("sqlite3 select: %.0f ms\n", sqliteMs);
    std::printf("ratio: %.2f\n", convertMs / sqliteMs);
    return 0;
}
