/*
 * Tests the in-memory appender and two global buffers: a debug buffer that gathers every global
 * message, and an error buffer that gathers errors only between Start and Stop and hands them to a
 * report handler. Each appended message gets a date and time stamp and a tab, and ends with CR LF.
 * The capacity tests pin down when trimming happens: not on every append but once per 1,001
 * appends, when the text is cut to exactly the capacity and starts with a six-dot marker.
 */
#include "log/UDebugHelper.h"
#include "log/UExceptionStat.h"
#include "log/ULog.h"
#include "log/UMemoryLogAppender.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The text kept before the last line (each line ends with CR LF).
QString withoutLastLine(const QString &text)
{
    // The backward search starts three characters before the end, past the final CR LF, so it
    // finds the break ending the second-to-last line; adding 2 steps past that break. Example: for
    // "ab\r\ncd\r\n" (size 8) the search starts at 5, finds 2, and the result is "ab\r\n".
    const qsizetype lastStart = text.lastIndexOf("\r\n", text.size() - 3) + 2;
    return text.left(lastStart);
}

TEST(MemoryLogAppender, KeepsStampedLines)
{
    TMemoryLogAppender appender;
    appender.Append("[info]\tfirst");
    // A message with its own CR LF gets a single stamp on its first line; the second line follows
    // unstamped.
    appender.Append("second\r\nspans lines");
    const QRegularExpression expected(
        R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3}\t\[info\]\tfirst\r\n)"
        R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3}\tsecond\r\nspans lines\r\n$)");
    // The stamp is the date, a space, then the time with its milliseconds after a third colon.
    EXPECT_TRUE(expected.match(appender.GetText()).hasMatch()) << appender.GetText().toStdString();
    appender.Clear();
    EXPECT_EQ(appender.GetText(), "");
}

TEST(MemoryLogAppender, CutsToCapacityOnThe1001stAppend)
{
    const int capacity = 1024;
    TMemoryLogAppender appender(capacity);
    // Each line is at least 35 characters (23-character stamp, tab, "message 1", CR LF), so the
    // text passes 1,024 long before the loop ends, yet it is not cut.
    for (int i = 1; i <= 1000; ++i)
        appender.Append(QString("message %1").arg(i));
    const QString beforeCut = appender.GetText();
    ASSERT_GT(beforeCut.size(), capacity) << "no check before the 1,001st append";

    appender.Append("message 1001");
    const QString cut = appender.GetText();
    EXPECT_EQ(cut.size(), capacity);
    EXPECT_TRUE(cut.startsWith("......"));
    EXPECT_TRUE(cut.endsWith("\tmessage 1001\r\n"));
    // mid(6) drops the marker and withoutLastLine drops the new line, so what is left must be the
    // unchanged end of the text from before the cut.
    EXPECT_TRUE(beforeCut.endsWith(withoutLastLine(cut).mid(6))) << "the tail is kept unchanged";

    // The next check comes 1,001 appends later.
    for (int i = 1; i <= 1000; ++i)
        appender.Append("more");
    // 1,000 appends after the cut, so no check has happened yet; the next append is the 1,001st
    // and cuts again.
    EXPECT_GT(appender.GetText().size(), capacity);
    appender.Append("last");
    EXPECT_EQ(appender.GetText().size(), capacity);
}

TEST(MemoryLogAppender, CutKeepsLineBreaksInsideMessagesExactly)
{
    // Odd line lengths and bare CR and LF inside messages put the cut in every kind of place.
    for (int capacity : {100, 101, 102, 103, 104, 105}) {
        TMemoryLogAppender appender(capacity);
        // 1,001 appends reach the first check; the three message shapes rotate so the cut lands
        // beside CR LF, a bare LF or a bare CR.
        for (int i = 0; i < 1001; ++i)
            appender.Append(i % 3 == 0 ? "a\r\nb" : (i % 3 == 1 ? "c\nd" : "e\rf"));
        EXPECT_EQ(appender.GetText().size(), capacity) << capacity;
        EXPECT_TRUE(appender.GetText().startsWith("......"));
    }
}

TEST(MemoryLogAppender, WithoutCapacityNeverCuts)
{
    // Capacity 0 turns the cut off: 2,500 appends pass two check points and every line stays.
    TMemoryLogAppender appender(0);
    for (int i = 0; i < 2500; ++i)
        appender.Append("line");
    StringList lines;
    lines.setText(appender.GetText());
    EXPECT_EQ(lines.count(), 2500);
}

TEST(DebugBuffer, CollectsEveryGlobalMessage)
{
    // Clearing first drops whatever earlier tests sent to the global logger.
    TDebugHelper::Clear();
    TLog::Global()->Debug("debug-buffer marker");
    QString text;
    TDebugHelper::GetLogText(text);
    EXPECT_TRUE(text.contains("\t[debug]\tdebug-buffer marker\r\n")) << text.toStdString();
    TDebugHelper::Clear();
    TDebugHelper::GetLogText(text);
    EXPECT_EQ(text, "");
}

TEST(ErrorBuffer, CollectsErrorsWhileStartedAndReportsThemOnce)
{
    QStringList reports;
    // Joining title and text with a bar lets one string check both.
    TExceptionStat::SetReportHandler([&](const QString &title, const QString &text) {
        reports.append(title + "|" + text);
    });
    // Sent before Start, so it must not appear in the later report.
    TLog::Global()->Error("before start");
    EXPECT_FALSE(TExceptionStat::HasErrors());

    TExceptionStat::Start();
    TLog::Global()->Info("just information");
    EXPECT_FALSE(TExceptionStat::HasErrors());
    TLog::Global()->Error("convert failed");
    EXPECT_TRUE(TExceptionStat::HasErrors());

    // Reporting empties the buffer: HasErrors turns false, and a second call with nothing new
    // makes no report.
    TExceptionStat::ShowIfErrors("Convert Has Exception.");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith("Convert Has Exception.|"));
    EXPECT_TRUE(reports[0].contains("\t[error]\tconvert failed\r\n"));
    EXPECT_FALSE(reports[0].contains("before start"));
    EXPECT_FALSE(TExceptionStat::HasErrors());
    TExceptionStat::ShowIfErrors("again");
    EXPECT_EQ(reports.size(), 1) << "nothing new to report";

    TLog::Global()->Error("still collected");
    // Stop discards the error collected since the report, and an error sent after Stop is not
    // collected.
    TExceptionStat::Stop();
    EXPECT_FALSE(TExceptionStat::HasErrors());
    TLog::Global()->Error("after stop");
    EXPECT_FALSE(TExceptionStat::HasErrors());
    // The lambda refers to the local list, so the handler is reset before the list goes away.
    TExceptionStat::SetReportHandler(nullptr);
}

} // namespace
