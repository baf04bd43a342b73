/*
 * Tests the free functions WriteLogLine and GetAppDataFolder. WriteLogLine appends one line per
 * call: a bracketed local time stamp, a space, the text and CR LF, in UTF-8; concurrent callers on
 * one file must get whole lines; an empty name writes nothing; and a path whose folder does not
 * exist raises an Exception naming the file. GetAppDataFolder returns the named folder under the
 * generic data location with a trailing slash, creates it when needed, and raises when a file
 * already takes that path.
 */
#include "log/ULog.h"
#include "util/Exception.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

QByteArray readBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(WriteLogLine, AppendsStampedCrLfLines)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("conversion.log");
    // The window is widened by 1 ms on each side so a stamp cut to milliseconds still falls inside
    // it.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    // The %1 and %2 must reach the file literally, as the pattern below expects.
    WriteLogLine(fileName, "[info]\tfirst %1 %2");
    WriteLogLine(fileName, QString::fromUtf8("Größe 日本"));
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1);

    const QString text = QString::fromUtf8(readBytes(fileName));
    const QRegularExpression line(
        R"(^\[(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3})\] \[info\]\tfirst %1 %2\r\n)"
        R"(\[(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3})\] Größe 日本\r\n$)");
    const QRegularExpressionMatch match = line.match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();
    for (int i : {1, 2}) {
        // The stamp uses a colon before the milliseconds, which the zzz field reads.
        const QDateTime stamp = QDateTime::fromString(match.captured(i), "yyyy-MM-dd HH:mm:ss:zzz");
        ASSERT_TRUE(stamp.isValid());
        EXPECT_LE(before, stamp);
        EXPECT_LE(stamp, after);
    }
}

TEST(WriteLogLine, LinesOfConcurrentWritersNeverInterleave)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("shared.log");
    const int writers = 4;
    const int linesEach = 200;
    // A 300-character payload makes each line long enough that a write split between threads would
    // show in the checks.
    const QString payload(300, u'x');
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&, w] {
            for (int i = 0; i < linesEach; ++i)
                WriteLogLine(fileName, QString("writer %1 %2").arg(w).arg(payload));
        });
    }
    for (std::thread &t : threads)
        t.join();

    // Splitting on LF leaves the CR at the end of each line and one empty piece after the final
    // LF, hence the count plus one.
    const QList<QByteArray> lines = readBytes(fileName).split('\n');
    ASSERT_EQ(lines.size(), writers * linesEach + 1);
    EXPECT_TRUE(lines.last().isEmpty());
    // 23 characters of digits, dashes, spaces and colons is the length of a stamp.
    const QRegularExpression line(R"(^\[[-0-9 :]{23}\] writer \d x{300}\r$)");
    for (int i = 0; i < writers * linesEach; ++i)
        ASSERT_TRUE(line.match(QString::fromUtf8(lines[i])).hasMatch()) << lines[i].toStdString();
}

TEST(WriteLogLine, EmptyFileNameWritesNothing)
{
    EXPECT_NO_THROW(WriteLogLine(QString(), "ignored"));
}

TEST(WriteLogLine, MissingFolderRaises)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("no-such-folder/run.log");
    try {
        WriteLogLine(fileName, "lost");
        FAIL() << "expected an exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(fileName)) << e.message().toStdString();
    }
    // The failed write must not leave a file behind.
    EXPECT_FALSE(QFile::exists(fileName));
}

TEST(AppDataFolder, IsCreatedInsideTheUsersDataLocation)
{
    const QString folder = GetAppDataFolder("Quillmoor");
    const QString dataRoot = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_EQ(folder, dataRoot + "/Quillmoor/");
    EXPECT_TRUE(folder.startsWith(QDir::homePath() + u'/')) << "the test home is redirected";
    EXPECT_TRUE(QDir(folder).exists());
    // The second call finds the folder already there and returns the same path instead of raising.
    EXPECT_EQ(GetAppDataFolder("Quillmoor"), folder) << "an existing folder is reused";
}

TEST(AppDataFolder, FolderThatCannotBeCreatedRaises)
{
    const QString dataRoot = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The data root may not exist yet under the redirected home, and the blocking file needs it.
    ASSERT_TRUE(QDir().mkpath(dataRoot));
    QFile blocker(dataRoot + "/NotAFolder");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        GetAppDataFolder("NotAFolder");
        FAIL() << "expected an exception";
    } catch (const Exception &e) {
        // The message quotes the folder path, including its trailing slash.
        EXPECT_EQ(e.message(), "Cannot create \"" + dataRoot + "/NotAFolder/\"");
    }
}

} // namespace
