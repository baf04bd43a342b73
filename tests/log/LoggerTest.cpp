/*
 * Tests the logging layer: the tag each level gets, routing of a logger's tagged messages to every
 * added appender whose threshold the level reaches, the case-insensitive logger registry, and file
 * appenders. Each test takes a logger from TLog::GetLogger under a name used only there, so
 * appenders added by other tests stay out of it. Appenders are added by pointer while they live on
 * the stack, so each test removes them before they go out of scope.
 */
#include "log/UFileLogAppender.h"
#include "log/ULog.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Keeps what it receives, so a test sees the tagged text a logger hands over.
class RecordingAppender : public TLogAppender
{
public:
    // Stores the text exactly as handed over; the tests compare whole vectors, so the order of
    // arrival matters too.
    void Append(const QString &text) override { received.push_back(text); }
    std::vector<QString> received;
};

// Gives an empty string when the file cannot be opened, so a missing log makes the contains checks
// fail instead of raising.
QString readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(LogLevel, TagsAndFallbackToDebug)
{
    // 5 and 255 lie outside the five named levels, and the test expects both of them to fall back
    // to the debug tag.
    const std::vector<std::pair<int, QString>> cases = {
        {llDebug, "[debug]\t"}, {llInfo, "[info]\t"},   {llWarn, "[warn]\t"},
        {llError, "[error]\t"}, {llFatal, "[fatal]\t"}, {5, "[debug]\t"},
        {255, "[debug]\t"},
    };
    for (const auto &[value, tag] : cases)
        EXPECT_EQ(LogLevelTag(static_cast<TLogLevel>(value)), tag) << value;
}

TEST(Logger, HandsTaggedTextToAppendersWhoseThresholdIsReached)
{
    TLogger *logger = TLog::GetLogger("LoggerTest.threshold");
    RecordingAppender all;
    RecordingAppender infoAndUp;
    infoAndUp.SetThreshold(llInfo);
    RecordingAppender errorsOnly;
    errorsOnly.SetThreshold(llError);
    logger->AddAppender(&all);
    logger->AddAppender(&infoAndUp);
    logger->AddAppender(&errorsOnly);

    // With threshold info, debug is dropped and the other four pass; with threshold error, only
    // error and fatal pass; the appender with no threshold set receives all five, so the default
    // threshold admits debug.
    logger->Debug("d");
    logger->Info("i");
    logger->Log(llWarn, "w");
    logger->Error("e");
    logger->Log(llFatal, "f");

    EXPECT_EQ(all.received, (std::vector<QString>{"[debug]\td", "[info]\ti", "[warn]\tw", "[error]\te", "[fatal]\tf"}));
    EXPECT_EQ(infoAndUp.received, (std::vector<QString>{"[info]\ti", "[warn]\tw", "[error]\te", "[fatal]\tf"}));
    EXPECT_EQ(errorsOnly.received, (std::vector<QString>{"[error]\te", "[fatal]\tf"}));

    logger->RemoveAppender(&infoAndUp);
    logger->RemoveAppender(&infoAndUp); // a second removal is harmless
    logger->Error("after");
    // Still 4, so the removed appender got nothing from the error sent after its removal.
    EXPECT_EQ(infoAndUp.received.size(), 4u);
    EXPECT_EQ(all.received.back(), "[error]\tafter");
    logger->RemoveAppender(&all);
    logger->RemoveAppender(&errorsOnly);
}

TEST(Logger, RegistryFindsNamesWithoutRegardToCase)
{
    // Both spellings return the same pointer as the shortcut accessor, so lookup ignores case.
    EXPECT_EQ(TLog::GetLogger("CMDLINE"), TLog::CmdLine());
    EXPECT_EQ(TLog::GetLogger("cmdline"), TLog::CmdLine());
    EXPECT_EQ(TLog::GetLogger("global"), TLog::Global());
    EXPECT_NE(TLog::CmdLine(), TLog::Global());
}

TEST(Logger, InfoReachesTheRunLogButNotTheErrorLog)
{
    QTemporaryDir dir;
    const QString runLog = dir.filePath("run.log");
    const QString errorLog = dir.filePath("exception.log");
    // The run log takes info and above and the error log takes error and above, so the error line
    // reaches both files.
    TFileLogAppender runAppender(runLog);
    runAppender.SetThreshold(llInfo);
    TFileLogAppender errorAppender(errorLog);
    errorAppender.SetThreshold(llError);
    TLogger *logger = TLog::GetLogger("LoggerTest.files");
    logger->AddAppender(&runAppender);
    logger->AddAppender(&errorAppender);

    logger->Debug("too detailed");
    logger->Info("rows copied");
    logger->Error("write failed");
    logger->RemoveAppender(&runAppender);
    logger->RemoveAppender(&errorAppender);

    const QString run = readAll(runLog);
    EXPECT_FALSE(run.contains("too detailed"));
    // The fragment starts at the bracket that closes the stamp, followed by a space, the tagged
    // text and a CR LF line end.
    EXPECT_TRUE(run.contains("] [info]\trows copied\r\n"));
    EXPECT_TRUE(run.contains("] [error]\twrite failed\r\n"));
    const QString errors = readAll(errorLog);
    EXPECT_FALSE(errors.contains("rows copied"));
    EXPECT_TRUE(errors.contains("] [error]\twrite failed\r\n"));
}

TEST(Logger, FileAppenderWithoutFileNameSwallowsMessages)
{
    // With an empty file name the appender must still accept messages without raising.
    TFileLogAppender appender{QString()};
    TLogger *logger = TLog::GetLogger("LoggerTest.nofile");
    logger->AddAppender(&appender);
    EXPECT_NO_THROW(logger->Error("nowhere to go"));
    logger->RemoveAppender(&appender);
}

} // namespace
