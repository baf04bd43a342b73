// Back and Next through the kinds that read many tables: a page left and entered again keeps
// what the user did on the later pages as long as the chosen tables are the same, and shows a
// recomputed map once they differ; validation keeps the page with its message.
#include "../wizard/WizardEnv.h"

#include "ui/wizard/UMapFieldsDlg.h"
#include "ui/wizard/USummaryDlg.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

class SetKindsBackNextTest : public WizardEnv
{
protected:
    // Checks exactly the rows of the source set page whose table is in Tables.
    void Choose(const QStringList &Tables)
    {
        auto *grid = Control<QTableWidget>(0, "grdTableList");
        for (int row = 0; row < grid->rowCount(); ++row)
            grid->item(row, 0)->setCheckState(Tables.contains(grid->item(row, 1)->text()) ? Qt::Checked : Qt::Unchecked);
    }

    // Back from page From to the first page, then Next to page From again.
    void BackToStartAndForward(int From)
    {
        for (int page = From; page > 0; --page)
            Click(Page(page), "btnBack");
        ASSERT_TRUE(Page(0)->isVisible());
        for (int page = 0; page < From; ++page)
            Click(Page(page), "btnNext");
        ASSERT_TRUE(Page(From)->isVisible());
    }

    // Each row of a column map as "include source>destination".
    static QStringList MapRows(QTableWidget *Grid)
    {
        QStringList rows;
        for (int row = 0; row < Grid->rowCount(); ++row)
            rows.append(QString::number(Grid->item(row, 0)->checkState() == Qt::Checked) + u' ' + Grid->item(row, 1)->text()
                        + u'>' + Grid->item(row, 2)->text());
        return rows;
    }

    // Clicks the Fields cell of Row in the tables map; Answer gets the Map Fields dialog.
    void EditFields(int Row, const std::function<void(QDialog *)> &Answer)
    {
        TModalAnswerer answerer;
        bool answered = false;
        answerer.OnDialog = [&](QDialog *dialog) {
            if (qobject_cast<TMapFieldsDlg *>(dialog) == nullptr)
                return;
            // Still open after the answer: the dialog refused it (the message is kept).
            if (answered)
                dialog->reject();
            else
                Answer(dialog);
            answered = true;
        };
        auto *tables = Control<QTableWidget>(2, "grdTables");
        QTest::mouseClick(tables->viewport(), Qt::LeftButton, {}, tables->visualItemRect(tables->item(Row, 3)).center());
        QApplication::processEvents();
    }
};

TEST_F(SetKindsBackNextTest, SimilarTablesKeepTheColumnMapUntilTheChosenTablesChange)
{
    Open(QStringLiteral("TableSetToTable"));
    TModalAnswerer answerer;
    Click(Page(0), "btnSelectNone");
    Click(Page(0), "btnNext");
    EXPECT_EQ(answerer.Messages, QStringList(QStringLiteral("Please select items.")));
    ASSERT_TRUE(Page(0)->isVisible());

    Choose({QStringLiteral("Customers")});
    Click(Page(0), "btnNext");
    ASSERT_TRUE(Page(1)->isVisible());
    auto *table = Control<QComboBox>(1, "cbbDestTable");
    auto *fields = Control<QTableWidget>(1, "grdFields");
    EXPECT_EQ(table->currentText(), QStringLiteral("Customers"));
    EXPECT_EQ(MapRows(fields), (QStringList{"1 id>id", "1 name>name", "1 city>city"}));

    // Two columns into one field, then no table: Next names each fault and stays.
    fields->item(2, 2)->setText(QStringLiteral("name"));
    Click(Page(1), "btnNext");
    EXPECT_EQ(answerer.Messages.last(), QStringLiteral("field #3 should not same as field #2 please change it."));
    EXPECT_EQ(fields->currentRow(), 2);
    fields->item(2, 0)->setCheckState(Qt::Unchecked);
    table->setCurrentIndex(-1);
    Click(Page(1), "btnNext");
    EXPECT_EQ(answerer.Messages.last(), QStringLiteral("select table name"));
    ASSERT_TRUE(Page(1)->isVisible());
    EXPECT_EQ(answerer.Messages.size(), 3);

    // The same table again: the city stays out.
    table->setCurrentText(QStringLiteral("Customers"));
    fields->item(2, 0)->setCheckState(Qt::Unchecked);
    const QStringList edited = MapRows(fields);
    EXPECT_EQ(edited.at(2).left(2), QStringLiteral("0 "));
    BackToStartAndForward(1);
    EXPECT_EQ(MapRows(fields), edited);
    Click(Page(1), "btnNext");
    ASSERT_TRUE(wizard->SummaryPage()->isVisible());

    // Other tables: the map is made again from the first of them.
    Click(wizard->SummaryPage(), "btnBack");
    Click(Page(1), "btnBack");
    Choose({QStringLiteral("Orders")});
    Click(Page(0), "btnNext");
    ASSERT_TRUE(Page(1)->isVisible());
    EXPECT_EQ(MapRows(fields), (QStringList{"1 no>id", "1 customer>name", "1 amount>city"}));
    EXPECT_EQ(answerer.Messages.size(), 3);
}

TEST_F(SetKindsBackNextTest, TablesToTablesKeepTheirMapUntilTheChosenTablesChange)
{
    Open(QStringLiteral("TableSetToTableSet"));
    TModalAnswerer answerer;
    Click(Page(0), "btnSelectNone");
    Click(Page(0), "btnNext");
    EXPECT_EQ(answerer.Messages, QStringList(QStringLiteral("Please select items.")));
    Click(Page(0), "btnSelectAll");
    Click(Page(0), "btnNext");
    Click(Page(1), "btnNext");
    ASSERT_TRUE(Page(2)->isVisible());
    auto *tables = Control<QTableWidget>(2, "grdTables");
    ASSERT_EQ(tables->rowCount(), 2);

    // The user sends Orders into Archive and leaves the city out of Customers.
    tables->item(1, 2)->setText(QStringLiteral("Archive"));
    EditFields(0, [](QDialog *dialog) {
        dialog->findChild<QTableWidget *>(QStringLiteral("grdFields"))->item(2, 0)->setCheckState(Qt::Unchecked);
        dialog->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
    });

    BackToStartAndForward(2);
    EXPECT_EQ(tables->item(1, 2)->text(), QStringLiteral("Archive"));
    QStringList shown;
    const auto look = [&](QDialog *dialog) {
        shown = MapRows(dialog->findChild<QTableWidget *>(QStringLiteral("grdFields")));
        dialog->findChild<QPushButton *>(QStringLiteral("CancelBtn"))->click();
    };
    EditFields(0, look);
    EXPECT_EQ(shown, (QStringList{"1 id>id", "1 name>name", "0 city>city"}));

    // Without Orders the map holds Customers alone, mapped afresh.
    Click(Page(2), "btnBack");
    Click(Page(1), "btnBack");
    Choose({QStringLiteral("Customers")});
    Click(Page(0), "btnNext");
    Click(Page(1), "btnNext");
    ASSERT_EQ(tables->rowCount(), 1);
    EXPECT_EQ(tables->item(0, 2)->text(), QStringLiteral("Customers"));
    EditFields(0, look);
    EXPECT_EQ(shown, (QStringList{"1 id>id", "1 name>name", "1 city>city"}));
    EXPECT_EQ(answerer.Messages.size(), 1);
}

} // namespace
