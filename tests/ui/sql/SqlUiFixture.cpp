/*
 * Builds sample databases on disk and connects them to the fixture. The source is a numbered
 * SQLite file from NumberedFile. The target is either an empty Access file or one filled through
 * accessdb::Writer. Each helper returns the path it connected. RunCommand runs an outside tool and
 * collects its merged output.
 */
#include "SqlUiFixture.h"

#include <accessdb/Writer.h>

#include <QFile>
#include <QProcess>

QString SqlUiTest::ConnectNumberedSource(int rows)
{
    const QString file = NumberedFile(QStringLiteral("source.db"), rows);
    ConnectSource(file);
    return file;
}

QString SqlUiTest::ConnectNewTarget()
{
    const QString file = NewAccessFile(QStringLiteral("target.accdb"));
    ConnectTarget(file);
    return file;
}

QString SqlUiTest::ConnectNumberedTarget(int rows)
{
    const QString file = dir.filePath(QStringLiteral("numbered.accdb"));
    {
        auto writer = accessdb::Writer::create(QFile::encodeName(file).toStdString());
        writer->createTable({"big",
                             {{"id", accessdb::ColumnType::Long},
                              {"name", accessdb::ColumnType::Text},
                              {"amount", accessdb::ColumnType::Double}},
                             {{"PrimaryKey", {"id"}, {}, true, true}}});
        // Row i holds id i, name "row i" and amount i * 0.5, so with rows 4 the last row is (4,
        // "row 4", 2.0).
        for (int i = 1; i <= rows; ++i)
            writer->insert("big", {accessdb::Value{std::int64_t{i}}, accessdb::Value{"row " + std::to_string(i)},
                                   accessdb::Value{i * 0.5}});
        writer->commit();
    }
    ConnectTarget(file);
    return file;
}

int SqlUiTest::RunCommand(const QString &program, const QStringList &arguments, QString &output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A process still running after 60 seconds gives -1 and leaves output as it was. A crash also
    // gives -1, but its output is kept.
    if (!process.waitForFinished(60000))
        return -1;
    output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
