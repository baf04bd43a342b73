// The silent command-line runner, started as the real program: what its log file says.
#include "TestPaths.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CmdLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        logFile = dir.filePath(QStringLiteral("run.log"));
        sourceDb = dir.filePath(QStringLiteral("source.db"));
        // An empty file is a valid, empty SQLite database.
        QFile(sourceDb).open(QIODevice::WriteOnly);
    }

    // Runs the program with Arguments and returns its log file's text.
    QString Run(const QStringList &Arguments)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.remove(QStringLiteral("DISPLAY"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QM_BINARY_DIR) + QStringLiteral("/src/quillmoor"), Arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0);
        QFile log(logFile);
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    QString WriteFile(const QString &Name, const QByteArray &Content)
    {
        const QString path = dir.filePath(Name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(Content);
        return path;
    }

    QTemporaryDir dir;
    QString logFile;
    QString sourceDb;
};

} // namespace

TEST_F(CmdLineTest, WorkspaceWithoutAnyLogonIsRefused)
{
    const QString list = WriteFile(QStringLiteral("list.txt"), "a.uld\r\n");
    const QString log = Run({QStringLiteral("logfile=") + logFile, QStringLiteral("workspace=") + list});
    EXPECT_TRUE(log.contains(QStringLiteral("Can not logon Source DB, no cmd params, no ini values."))) << log.toStdString();
}

TEST_F(CmdLineTest, SessionFileProblemsAreLogged)
{
    QM_REQUIRE_FIXTURES();
    const QString target = dir.filePath(QStringLiteral("target.mdb"));
    ASSERT_TRUE(QFile::copy(testpaths::fixturesDir() + QStringLiteral("/access/empty.mdb"), target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    const QString upper = WriteFile(QStringLiteral("s.ULD"), "[Load]\r\nConvertType=TableToTable\r\n");
    struct Case {
        QString session;
        QString expected;
    };
    const QList<Case> cases{
        {upper, QStringLiteral("invalid session file: ") + upper},
        {dir.filePath(QStringLiteral("missing.uld")),
         QStringLiteral("session file: ") + dir.filePath(QStringLiteral("missing.uld")) + QStringLiteral(" not exists.")},
    };
    for (const Case &c : cases) {
        QFile::remove(logFile);
        const QString log = Run({QStringLiteral("logfile=") + logFile, QStringLiteral("session=") + c.session,
                                 QStringLiteral("sqlite_database=") + sourceDb, QStringLiteral("access_database=") + target});
        EXPECT_TRUE(log.contains(c.expected)) << log.toStdString();
    }
}

TEST_F(CmdLineTest, SqlScriptRunsOnTheChosenDatabase)
{
    QM_REQUIRE_FIXTURES();
    const QString target = dir.filePath(QStringLiteral("target.mdb"));
    ASSERT_TRUE(QFile::copy(testpaths::fixturesDir() + QStringLiteral("/access/empty.mdb"), target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    const QString good = WriteFile(QStringLiteral("good.sql"), "create table made_here (a integer);");
    const QString bad = WriteFile(QStringLiteral("bad.sql"), "create table made_here (a integer);");
    const QStringList logon{QStringLiteral("sqlite_database=") + sourceDb, QStringLiteral("access_database=") + target};

    const QString first = Run(QStringList{QStringLiteral("logfile=") + logFile, QStringLiteral("sql=") + good} + logon);
    EXPECT_TRUE(first.contains(QStringLiteral("start execute sql."))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("end execute sql."))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("exception: "))) << first.toStdString();

    // The same table again on the source: the database's refusal is logged, the run still ends.
    QFile::remove(logFile);
    const QString second = Run(QStringList{QStringLiteral("logfile=") + logFile, QStringLiteral("source_sql=") + bad} + logon);
    EXPECT_TRUE(second.contains(QStringLiteral("exception: "))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("end execute sql."))) << second.toStdString();
}
