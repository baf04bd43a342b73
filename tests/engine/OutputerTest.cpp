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

#include "engine/UProgressConvertOutputer.h"
#include "engine/UProgressView.h"

namespace {

class RecordingView : public TProgressView
{
public:
    int Maximum = 0;
    int Position = 0;
    QString Message, Percent, Notify;
    QStringList Positions;
    void SetBarMaximum(int Value) override { Maximum = Value; }
    int GetBarMaximum() const override { return Maximum; }
    void SetBarPosition(int Value) override
    {
        Position = Value;
        Positions.append(QString::number(Value));
    }
    void SetMessageText(const QString &Text) override { Message = Text; }
    QString GetMessageText() const override { return Message; }
    void SetPercentText(const QString &Text) override { Percent = Text; }
    void SetNotifyText(const QString &Text) override { Notify = Text; }
};

} // namespace

TEST(OutputerTest, ProgressStepFollowsTheTotal)
{
    struct Case {
        int total, step;
    };
    for (const Case &c : {Case{99, 1}, Case{100, 1}, Case{250, 3}, Case{10000, 100}, Case{20000, 100}, Case{-1, 1}})
        EXPECT_EQ(TProgressConvertOutputer::StepFor(c.total), c.step) << c.total;
}

TEST(OutputerTest, ProgressOutputerDrivesTheViewAndTheMemo)
{
    TConvertStatus status;
    RecordingView view;
    QStringList memo;
    TProgressConvertOutputer outputer;
    outputer.Bind(&view, [&memo](const QString &line) { memo.append(line); }, [&memo] { memo.clear(); });
    outputer.SetStatus(&status);
    outputer.Attach();
    status.TotalRows = 250;
    view.Positions.clear(); // binding reset the bar
    status.Start();
    for (int converted = 1; converted <= 150; ++converted) {
        status.ConvertedRows = converted;
        status.FireProgress();
    }
    EXPECT_EQ(view.Percent, QStringLiteral("60 %"));
    EXPECT_EQ(view.Positions.size(), 51); // 0, 3, 6 ... 150
    EXPECT_TRUE(view.Message.startsWith(QStringLiteral("150 records / 250 records    Elapsed: "))) << view.Message.toStdString();
    status.ConvertedRows = 997;
    status.TotalRows = 1000;
    status.ErrorCount = 3;
    status.SourceDesc = QStringLiteral("From Table: a");
    status.DestDesc = QStringLiteral("To Table: b");
    status.Finish();
    ASSERT_FALSE(memo.isEmpty());
    EXPECT_TRUE(memo.last().startsWith(QStringLiteral("997 records,    Elapsed: ")));
    EXPECT_TRUE(memo.last().endsWith(
        QStringLiteral(".    From Table: a,    To Table: b.    3 rows can not convert.")))
        << memo.last().toStdString();
}
