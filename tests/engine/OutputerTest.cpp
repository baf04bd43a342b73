// Elapsed-time texts and the log outputer's lines.
#include "engine/UConvertStatus.h"
#include "engine/ULogConvertOutputer.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

class RecordingOutputer : public TLogConvertOutputer
{
public:
    QStringList Lines;
    void Output(const QString &Text) override { Lines.append(Text); }
};

} // namespace

TEST(OutputerTest, ElapsedText)
{
    struct Case {
        double ms;
        const char *text;
    };
    for (const Case &c : {Case{3725400, "01:02:05"}, Case{59600, "00:00:60"}, Case{0, "00:00:00"},
                          Case{2500, "00:00:02"}, Case{3500, "00:00:04"}})
        EXPECT_EQ(TOutputer::ElapsedText(c.ms), QString::fromLatin1(c.text)) << c.ms;
}

TEST(OutputerTest, RemainingTime)
{
    EXPECT_DOUBLE_EQ(TOutputer::RemainingTime(1000, 25, 100), 3000);
    EXPECT_DOUBLE_EQ(TOutputer::RemainingTime(1000, 0, 100), 0);
    EXPECT_DOUBLE_EQ(TOutputer::RemainingTime(1000, 5, 0), 0);
}

TEST(OutputerTest, LogOutputerEndLines)
{
    TConvertStatus status;
    RecordingOutputer outputer;
    outputer.SetStatus(&status);
    outputer.Attach();
    status.Start();
    status.TotalRows = 1000;
    status.ConvertedRows = 997;
    status.ErrorCount = 3;
    status.SourceDesc = QStringLiteral("From Table: a");
    status.DestDesc = QStringLiteral("To Table: b");
    status.LastError = QStringLiteral("boom");
    status.FireError();
    status.Finish();
    ASSERT_EQ(outputer.Lines.size(), 4);
    EXPECT_EQ(outputer.Lines.at(0), QStringLiteral("boom"));
    EXPECT_EQ(outputer.Lines.at(1), QStringLiteral("From Table: a"));
    EXPECT_EQ(outputer.Lines.at(2), QStringLiteral("To Table: b"));
    EXPECT_TRUE(outputer.Lines.at(3).startsWith(QStringLiteral("997 records    Elapsed: 00:00:")));
    EXPECT_TRUE(outputer.Lines.at(3).endsWith(QStringLiteral(".  3 rows can not convert.")));
}
