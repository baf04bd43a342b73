// Elapsed-time texts and the log outputer's lines.
#include "engine/UConvertStatus.h"
#include "engine/ULogConvertOutputer.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Keeps each line the log outputer emits so the test can check the lines in order.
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
    // 3725400 ms is 1 h 2 min 5.4 s, so "01:02:05". 59600 ms rounds to 60 seconds with no carry
    // into minutes, so "00:00:60". Halves round to even: 2500 gives 02 and 3500 gives 04.
    for (const Case &c : {Case{3725400, "01:02:05"}, Case{59600, "00:00:60"}, Case{0, "00:00:00"},
                          Case{2500, "00:00:02"}, Case{3500, "00:00:04"}})
        EXPECT_EQ(TOutputer::ElapsedText(c.ms), QString::fromLatin1(c.text)) << c.ms;
}

TEST(OutputerTest, RemainingTime)
{
    // 1000 ms for 25 of 100 rows is 40 ms per row, times 75 rows left, so 3000. Zero done or a
    // zero total gives 0.
    EXPECT_DOUBLE_EQ(TOutputer::RemainingTime(1000, 25, 100), 3000);
    EXPECT_DOUBLE_EQ(TOutputer::RemainingTime(1000, 0, 100), 0);
    EXPECT_DOUBLE_EQ(TOutputer::RemainingTime(1000, 5, 0), 0);
}

TEST(OutputerTest, LogOutputerEndLines)
{
    TConvertStatus status;
    RecordingOutputer outputer;
    outputer.SetStatus(&status);
    // Attach hooks the outputer to the status, so FireError and Finish below produce its lines.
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
    // The expected lines are the error text from FireError, then at Finish the source, the
    // destination and the summary.
    ASSERT_EQ(outputer.Lines.size(), 4);
    EXPECT_EQ(outputer.Lines.at(0), QStringLiteral("boom"));
    EXPECT_EQ(outputer.Lines.at(1), QStringLiteral("From Table: a"));
    EXPECT_EQ(outputer.Lines.at(2), QStringLiteral("To Table: b"));
    EXPECT_TRUE(outputer.Lines.at(3).startsWith(QStringLiteral("997 records    Elapsed: 00:00:")));
    EXPECT_TRUE(outputer.Lines.at(3).endsWith(QStringLiteral(".  3 rows can not convert.")));
}

#include "engine/UGridBatchOutputer.h"
#include "engine/UProgressBatchOutputer.h"
#include "engine/UProgressConvertOutputer.h"
#include "engine/UProgressView.h"

namespace {

// Keeps the view's state. Positions logs every bar update in order so a test can count them.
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
    // The step is about one hundredth of the total, never below 1 or above 100. 99 and 100 give 1,
    // 250 gives 3, 10000 and 20000 give 100, and -1 gives 1.
    for (const Case &c : {Case{99, 1}, Case{100, 1}, Case{250, 3}, Case{10000, 100}, Case{20000, 100}, Case{-1, 1}})
        EXPECT_EQ(TProgressConvertOutputer::StepFor(c.total), c.step) << c.total;
}

TEST(OutputerTest, ProgressOutputerDrivesTheViewAndTheMemo)
{
    TConvertStatus status;
    RecordingView view;
    QStringList memo;
    TProgressConvertOutputer outputer;
    // Bind takes the view, a callback that appends a line to the memo and a callback that clears
    // it.
    outputer.Bind(&view, [&memo](const QString &line) { memo.append(line); }, [&memo] { memo.clear(); });
    outputer.SetStatus(&status);
    outputer.Attach();
    status.TotalRows = 250;
    // Bind already set the bar, so those earlier positions are cleared before counting.
    view.Positions.clear(); // binding reset the bar
    status.Start();
    for (int converted = 1; converted <= 150; ++converted) {
        status.ConvertedRows = converted;
        status.FireProgress();
    }
    // 150 of 250 rows is 60 %.
    EXPECT_EQ(view.Percent, QStringLiteral("60 %"));
    // StepFor(250) is 3, so the bar moves at the start and then at each multiple of 3 up to 150: 1
    // + 150/3 = 51 positions.
    EXPECT_EQ(view.Positions.size(), 51); // 0, 3, 6 ... 150
    EXPECT_TRUE(view.Message.startsWith(QStringLiteral("150 records / 250 records    Elapsed: "))) << view.Message.toStdString();
    status.ConvertedRows = 997;
    status.TotalRows = 1000;
    status.ErrorCount = 3;
    status.SourceDesc = QStringLiteral("From Table: a");
    status.DestDesc = QStringLiteral("To Table: b");
    status.Finish();
    ASSERT_FALSE(memo.isEmpty());
    // At Finish the memo ends with one line that joins the row count, elapsed time, source,
    // destination and error count.
    EXPECT_TRUE(memo.last().startsWith(QStringLiteral("997 records,    Elapsed: ")));
    EXPECT_TRUE(memo.last().endsWith(
        QStringLiteral(".    From Table: a,    To Table: b.    3 rows can not convert.")))
        << memo.last().toStdString();
}

namespace {

// Rows of text cells; the last column is a list column when ListDestination is set.
class RecordingGrid : public TItemGridView
{
public:
    // Cells holds one text list per row. Items is the single item list shared by the list column.
    // Color keeps whatever callback the outputer installed.
    QList<QStringList> Cells;
    QStringList Items;
    bool ListDestination = false;
    TCellColor Color;
    int GetRowCount() const override { return static_cast<int>(Cells.size()); }
    QString GetCellText(int Row, int Column) const override { return Cells.at(Row).at(Column); }
    void SetCellText(int Row, int Column, const QString &Text) override { Cells[Row][Column] = Text; }
    TColumnKind GetColumnKind(int Column) const override
    {
        // Only column 3 is a list column, and only when ListDestination is set.
        return ListDestination && Column == 3 ? TColumnKind::List : TColumnKind::Text;
    }
    QStringList GetListItems(int) const override { return Items; }
    void SetListItems(int, const QStringList &List) override { Items = List; }
    void SetCellListIndex(int Row, int Column, int Index) override { Cells[Row][Column] = QString::number(Index); }
    void SetCellColor(TCellColor Callback) override { Color = std::move(Callback); }
};

} // namespace

TEST(OutputerTest, GridBatchOutputerFillsTheItemsRowFoundByName)
{
    RecordingGrid grid;
    grid.Cells = {{"Orders", "old", "9", ""}, {"customers", "old", "9", ""}, {"Customers", "old", "9", ""}};
    {
        TGridBatchOutputer outputer;
        // Bind takes the name, status, count and destination columns in that order.
        outputer.Bind(&grid, 0, 1, 2, 3);
        // Start blanks the status, count and destination cells but keeps the names, as row 0
        // shows.
        outputer.Start();
        EXPECT_EQ(grid.Cells.at(0), QStringList({"Orders", "", "", ""}));
        // The exact name wins over an earlier row in another case; another case is found too.
        const struct {
            const char *name;
            int row;
        } finds[] = {{"Customers", 2}, {"ORDERS", 0}, {"missing", 0}, {"CUSTOMERS", 1}};
        for (const auto &f : finds) {
            outputer.SetItem(QLatin1String(f.name));
            EXPECT_EQ(outputer.GetCurrentRow(), f.row) << f.name;
        }
        outputer.SetStatus(QStringLiteral("Partly"));
        outputer.SetConvertedCount(42);
        outputer.SetDestination(QStringLiteral("Clients"));
        // The last SetItem chose row 1, so the three setters write into that row.
        EXPECT_EQ(grid.Cells.at(1), QStringList({"customers", "Partly", "42", "Clients"}));
        ASSERT_TRUE(grid.Color);
        // The colour callback returns a value for the status column and nothing for the name
        // column.
        EXPECT_EQ(grid.Color(1, 1), 0x800080u);
        EXPECT_FALSE(grid.Color(1, 0).has_value());
    }
    // A freed outputer leaves no callback behind in the grid.
    EXPECT_FALSE(grid.Color);
    const struct {
        const char *status;
        unsigned color;
    } colors[] = {{"Failed", 0xFF0000}, {"Partly", 0x800080}, {"Success", 0x008000}, {"Stopped", 0x808000}};
    // StatusColor maps each of the four outcomes to its own fixed value. The "Partly" value is the
    // one the cell callback returned above.
    for (const auto &c : colors)
        EXPECT_EQ(TGridBatchOutputer::StatusColor(QLatin1String(c.status)), c.color) << c.status;
}

TEST(OutputerTest, GridBatchOutputerChoosesTheDestinationInAListColumn)
{
    RecordingGrid grid;
    grid.ListDestination = true;
    grid.Items = {"A", "B"};
    grid.Cells = {{"a", "", "", ""}, {"b", "", "", ""}};
    TGridBatchOutputer outputer;
    outputer.Bind(&grid, 0, 1, 2, 3);
    outputer.SetItem(QStringLiteral("b"));
    outputer.SetDestination(QStringLiteral("B"));
    // "B" is already in the list, so the cell stores its index, 1.
    EXPECT_EQ(grid.Cells.at(1).at(3), QStringLiteral("1"));
    outputer.SetDestination(QStringLiteral("New"));
    // "New" is unknown, so it is appended to the items and the cell gets its index, 2.
    EXPECT_EQ(grid.Items, QStringList({"A", "B", "New"}));
    EXPECT_EQ(grid.Cells.at(1).at(3), QStringLiteral("2"));
    // Without a destination column nothing is written there.
    TGridBatchOutputer withoutDestination;
    // A destination column of -1 turns SetDestination into a no-op, so the list keeps 3 items.
    withoutDestination.Bind(&grid, 0, 1, 2, -1);
    withoutDestination.SetDestination(QStringLiteral("Other"));
    EXPECT_EQ(grid.Items.size(), 3);
}

TEST(OutputerTest, ProgressBatchOutputerCountsItemsThatDidNotFail)
{
    RecordingView view;
    TProgressBatchOutputer outputer;
    // "tables" is the unit word used in the message text.
    outputer.Bind(&view, QStringLiteral("tables"));
    outputer.Start();
    outputer.SetItemCount(4);
    EXPECT_EQ(view.Maximum, 4);
    const char *outcomes[] = {"Success", "Failed", "Partly"};
    for (const char *outcome : outcomes) {
        outputer.SetItem(QStringLiteral("t"));
        outputer.SetStatus(QLatin1String(outcome));
        outputer.SetDestination(QStringLiteral("d"));
    }
    // "Success" and "Partly" count as done and "Failed" does not: 2 of 4 gives 50 % with the bar
    // at 2.
    EXPECT_EQ(outputer.GetDoneCount(), 2);
    EXPECT_EQ(view.Position, 2);
    EXPECT_EQ(view.Percent, QStringLiteral("50 %"));
    EXPECT_TRUE(view.Message.startsWith(QStringLiteral("2 tables / 4 tables    Elapsed: "))) << view.Message.toStdString();
    outputer.SetTotalRecords(1234);
    EXPECT_TRUE(view.Message.endsWith(QStringLiteral("    Total Records: 1234"))) << view.Message.toStdString();
    outputer.ShowMessage(QStringLiteral("Stopped"));
    EXPECT_EQ(view.Notify, QStringLiteral("Stopped"));
}
