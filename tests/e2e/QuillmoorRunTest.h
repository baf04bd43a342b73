// Base of the end-to-end tests: a private home folder, the real program started the way a batch
// file or scheduled task starts it, and the tools a user has beside it.
#pragma once

#include "../accessdb/CommandRun.h"
#include "../platform/dbc/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

class QuillmoorRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        logFile = Path(QStringLiteral("run.log"));
    }

    QString Path(const QString &Name) const { return dir.filePath(Name); }

    QString WriteFile(const QString &Name, const QByteArray &Content) const
    {
        const QString path = Path(Name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(Content);
        return path;
    }

    static QByteArray ReadFile(const QString &Path)
    {
        QFile file(Path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    struct ProgramRun
    {
        int exitCode = -1;
        QString err;
    };

    // Runs the program with exactly Arguments in the private home: its exit code and what it
    // wrote to standard error.
    ProgramRun RunProgram(const QStringList &Arguments)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), Path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), Path(QStringLiteral("Documents")));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process.setProcessEnvironment(env);
        if (childSetup)
            process.setChildProcessModifier(childSetup);
        process.start(QStringLiteral(QM_BINARY_DIR "/src/quillmoor"), Arguments);
        EXPECT_TRUE(process.waitForFinished(300000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
    }

    // Runs the program with Arguments (plus logfile=) in the private home and returns the text
    // of the run's log file, which holds only this run. The exit code (0 only when everything
    // asked succeeded) is kept in lastExitCode.
    QString Run(const QStringList &Arguments)
    {
        QFile::remove(logFile);
        lastExitCode = RunProgram(QStringList{QStringLiteral("logfile=") + logFile} + Arguments).exitCode;
        return QString::fromUtf8(ReadFile(logFile));
    }

    // Runs a session file, logged on from its own sections.
    QString RunSession(const QString &SessionFile) { return Run({QStringLiteral("session=") + SessionFile}); }

    // The log's messages without their time stamps, one entry a logged message (a message may
    // span several lines).
    static QStringList Messages(const QString &Log)
    {
        static const QRegularExpression stamp(QStringLiteral("(?:^|\\r?\\n)\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}\\] "));
        QStringList messages = Log.split(stamp, Qt::SkipEmptyParts);
        for (QString &message : messages)
            message = message.trimmed();
        return messages;
    }

    // A new, empty Access file made by the engine's tool, the documented way to get a target
    // for the command line; the format follows the extension.
    QString CreateAccessFile(const QString &Name) const
    {
        const QString path = Path(Name);
        const std::string format = Name.endsWith(QLatin1String(".accdb")) ? "accdb" : "mdb";
        const testcmd::CommandRun run = testcmd::runCommand(
            testcmd::shellQuoted(QM_BINARY_DIR "/accessdb/accessdb") + " create "
            + testcmd::shellQuoted(path.toStdString()) + " --format " + format);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        return path;
    }

    // `accessdb check` of a written file: its exit code and report.
    static testcmd::CommandRun CheckAccessFile(const QString &Path)
    {
        return testcmd::runCommand(testcmd::shellQuoted(QM_BINARY_DIR "/accessdb/accessdb") + " check "
                                   + testcmd::shellQuoted(Path.toStdString()));
    }

    // Runs the SQL script Script on the destination Access file through the program, as a user
    // prepares a target; fails the test when a statement fails.
    void RunDestSql(const QString &SourceDb, const QString &Target, const QByteArray &Script)
    {
        const QString file = WriteFile(QStringLiteral("dest.sql"), Script);
        const QString log = Run({QStringLiteral("dest_sql=") + file, QStringLiteral("sqlite_database=") + SourceDb,
                                 QStringLiteral("access_database=") + Target});
        ASSERT_EQ(lastExitCode, 0) << log.toStdString();
        ASSERT_TRUE(log.contains(QLatin1String("end execute sql."))) << log.toStdString();
        ASSERT_FALSE(log.contains(QLatin1String("exception: "))) << log.toStdString();
    }

    QTemporaryDir dir;
    QString logFile;
    int lastExitCode = -1;
    // Runs in the program's process before it starts (limits of a bad machine), when set.
    std::function<void()> childSetup;
};
