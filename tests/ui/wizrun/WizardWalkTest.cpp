// Table To Table through the real pages, from the source page to the end of the run page; the
// saved session reopens at the summary with its settings, and the command line's run of the
// same session gives the same table.
#include "../wizard/WizardEnv.h"

#include "app/UConvertSessionCmdHandler.h"
#include "engine/UDBConvertObjectFactory.h"
#include "platform/dbc/Query.h"
#include "session/UConvertSession.h"
#include "session/options/UConvertRowsSelectOptions.h"
#include "ui/wizard/UConvertDlg.h"
#include "ui/wizard/UConvertSessionViewConfiguration.h"
#include "ui/wizard/USummaryDlg.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// Fixture for the Table To Table walk, adding a readout of the destination Customers rows and of a
// grid's header texts.
class WizardWalkTest : public WizardEnv
{
protected:
    // The destination table's rows, "id|name|city" in id order.
    QStringList CustomerRows() const
    {
        dbc::Query query(dest->GetConnection());
        query.setSql(QStringLiteral("SELECT id, name, city FROM Customers ORDER BY id"));
        query.open();
        QStringList rows;
        // Walks the result set until eof, so an empty table gives an empty list.
        while (!query.eof()) {
            rows.append(query.field(0).asString() + u'|' + query.field(1).asString() + u'|' + query.field(2).asString());
            query.next();
        }
        return rows;
    }

    // A column without a header item gives an empty string, so the list always has one entry per
    // column.
    static QStringList HeaderTexts(QTableWidget *Grid)
    {
        QStringList texts;
        for (int c = 0; c < Grid->columnCount(); ++c)
            texts.append(Grid->horizontalHeaderItem(c) != nullptr ? Grid->horizontalHeaderItem(c)->text() : QString());
        return texts;
    }
};

TEST_F(WizardWalkTest, TableToTableFromSourceToRunPageThenReloadAndCommandLine)
{
    // The source's Customers rows in id order; the row with id 9 inserted next must be gone after
    // the run, which the Replace load type brings about.
    const QStringList expected{QStringLiteral("1|Ann|Oslo"), QStringLiteral("2|Bob|Rome"), QStringLiteral("3|Cyd|Lima")};
    // Rows the run must replace.
    dest->GetSqlExecutor()->Execute(QStringLiteral("INSERT INTO Customers (id, name, city) VALUES (9, 'Old', 'Gone')"));

    Open(QStringLiteral("TableToTable"));
    Control<QComboBox>(0, "cbbSourceTable")->setCurrentText(QStringLiteral("Customers"));
    Click(Page(0), "btnNext");

    // Destination page: the table named like the source, its columns mapped by name.
    ASSERT_TRUE(Page(1)->isVisible());
    // The destination combo is preselected with the table of the source's name.
    EXPECT_EQ(Control<QComboBox>(1, "cbbDestTable")->currentText(), QStringLiteral("Customers"));
    auto *fields = Control<QTableWidget>(1, "grdFields");
    ASSERT_EQ(fields->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        // Column 1 holds the source field and column 2 the destination field; equal names in every
        // row and all checked show the by-name mapping.
        EXPECT_EQ(fields->item(row, 1)->text(), fields->item(row, 2)->text());
        EXPECT_EQ(fields->item(row, 0)->checkState(), Qt::Checked);
    }
    // Replace is what removes the pre-inserted id 9 row; without it the comparison with the
    // expected rows would fail.
    Control<QComboBox>(1, "cbbLoadType")->setCurrentText(QStringLiteral("Replace"));
    Click(Page(1), "btnNext");

    // Summary page: the description, the preview under the destination's names, the options.
    TSummaryDlg *summary = wizard->SummaryPage();
    ASSERT_TRUE(summary->isVisible());
    EXPECT_TRUE(summary->findChild<QPlainTextEdit *>(QStringLiteral("memSummary"))->toPlainText().contains(QLatin1String("Customers")));
    auto *preview = summary->findChild<QTableWidget *>(QStringLiteral("grdPreview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->rowCount(), 3);
    // The preview is headed by the destination's field names, not the source's.
    EXPECT_EQ(HeaderTexts(preview), (QStringList{"id", "name", "city"}));
    EXPECT_EQ(preview->item(1, 1)->text(), QStringLiteral("Bob"));
    auto *rowsMode = summary->findChild<QComboBox *>(QStringLiteral("cbbConvertRows"));
    EXPECT_EQ(rowsMode->currentText(), QStringLiteral("All"));
    // With All rows selected, the row count field stays hidden.
    EXPECT_TRUE(summary->findChild<QSpinBox *>(QStringLiteral("edtConvertRows"))->isHidden());
    // A non-default value of 7, checked again after the session is reloaded.
    summary->findChild<QSpinBox *>(QStringLiteral("edtErrorsToAllow"))->setValue(7);
    // The default log path is kept so its file can be checked after the run and its text after the
    // reload.
    const QString logFile = summary->findChild<QLineEdit *>(QStringLiteral("edtLogFile"))->text();
    EXPECT_TRUE(logFile.endsWith(QLatin1String(".log"))) << logFile.toStdString();

    // Next runs the session on the run page; the click returns when the run has ended.
    Click(summary, "btnNext");
    TConvertDlg *run = wizard->RunPage();
    ASSERT_TRUE(run->isVisible());
    const QString output = run->findChild<QPlainTextEdit *>(QStringLiteral("memOutput"))->toPlainText();
    EXPECT_TRUE(output.contains(QLatin1String("Total Convert Records: 3"))) << output.toStdString();
    // The progress bar ends at the number of records converted, 3.
    EXPECT_EQ(run->findChild<QProgressBar *>(QStringLiteral("pbConvert"))->value(), 3);
    EXPECT_TRUE(run->ViewButton()->isEnabled());
    EXPECT_TRUE(run->CloseButton()->isEnabled());
    // When the run has ended, only View and Close stay usable.
    EXPECT_FALSE(run->StopButton()->isEnabled());
    EXPECT_EQ(CustomerRows(), expected);
    EXPECT_TRUE(QFile::exists(logFile));

    // The session as the Save Session button stores it.
    const QString file = dir.filePath(QStringLiteral("customers.uld"));
    // Pushes the values edited on the pages, such as the 7 errors to allow, into the session
    // before it is written to the file.
    wizard->ViewConfiguration()->FormMapper().SaveAll();
    wizard->Session()->SaveToFile(file);
    // The wizard is destroyed so the reload starts from a fresh instance.
    wizard.reset();

    // Reopened, it starts at the summary with what was chosen.
    wizard = TConvertWizard::Create(QStringLiteral("TableToTable"));
    bool checked = false;
    // The checks are queued with Later so they run while LoadSession shows the wizard; checked,
    // tested once LoadSession returns, shows they really ran, and Cancel ends the wizard.
    Later([&] {
        TSummaryDlg *loaded = wizard->SummaryPage();
        EXPECT_TRUE(loaded->isVisible());
        EXPECT_EQ(loaded->findChild<QSpinBox *>(QStringLiteral("edtErrorsToAllow"))->value(), 7);
        EXPECT_EQ(loaded->findChild<QLineEdit *>(QStringLiteral("edtLogFile"))->text(), logFile);
        EXPECT_EQ(loaded->findChild<QTableWidget *>(QStringLiteral("grdPreview"))->rowCount(), 3);
        // Back from the summary returns to the destination page, whose load type and field map
        // must come from the file.
        Click(loaded, "btnBack");
        EXPECT_EQ(Control<QComboBox>(1, "cbbLoadType")->currentText(), QStringLiteral("Replace"));
        EXPECT_EQ(Control<QTableWidget>(1, "grdFields")->rowCount(), 3);
        checked = true;
        Click(Page(1), "btnCancel");
    });
    wizard->LoadSession(file);
    EXPECT_TRUE(checked);
    wizard.reset();

    // The command line's way of running a session file gives the same table.
    dest->GetSqlExecutor()->Execute(QStringLiteral("INSERT INTO Customers (id, name, city) VALUES (9, 'Old', 'Gone')"));
    // The row with id 9 is inserted again, so the command-line run has to do its own replace; the
    // handler is given the convert factories and the database factories of both sides.
    TDBConvertObjectFactory sourceConvert(source->GetConnection());
    TDBConvertObjectFactory destConvert(dest->GetConnection());
    TConvertSessionCmdHandler handler(sessionFactory.get());
    handler.SetConvertObjectFactories(&sourceConvert, &destConvert);
    handler.SetDBObjectFactories(source.get(), dest.get());
    // Run takes the session file and a separate log path, and returns true when the run succeeds.
    EXPECT_TRUE(handler.Run(file, dir.filePath(QStringLiteral("cmdline.log"))));
    EXPECT_EQ(CustomerRows(), expected);
}

TEST_F(WizardWalkTest, RowsSelectionShowsItsFieldsOnlyForPartAndSavesNoCountForAll)
{
    Open(QStringLiteral("TableToTable"));
    Control<QComboBox>(0, "cbbSourceTable")->setCurrentText(QStringLiteral("Customers"));
    Click(Page(0), "btnNext");
    // Both pages are left at their defaults: Customers mapped by name into Customers.
    Click(Page(1), "btnNext");
    TSummaryDlg *summary = wizard->SummaryPage();
    auto *mode = summary->findChild<QComboBox *>(QStringLiteral("cbbConvertRows"));
    auto *rows = summary->findChild<QSpinBox *>(QStringLiteral("edtConvertRows"));
    auto *skip = summary->findChild<QSpinBox *>(QStringLiteral("edtSkipRows"));
    // Part shows both the row count and the rows to skip.
    mode->setCurrentText(QStringLiteral("Part"));
    EXPECT_FALSE(rows->isHidden());
    EXPECT_FALSE(skip->isHidden());
    rows->setValue(2);
    skip->setValue(1);
    // Back at All the count hides again, and the 2 typed into it must not reach the session.
    mode->setCurrentText(QStringLiteral("All"));
    EXPECT_TRUE(rows->isHidden());
    wizard->ViewConfiguration()->FormMapper().SaveAll();
    const QString file = dir.filePath(QStringLiteral("all.uld"));
    wizard->Session()->SaveToFile(file);
    // With All, LoadRows is saved as 0 even though the spin box still holds 2.
    EXPECT_EQ(wizard->Session()->GetRowsSelectOptions()->LoadRows, 0);

    // "Part": a converted window of the rows, and the loaded session shows the fields.
    mode->setCurrentText(QStringLiteral("Part"));
    Control<QComboBox>(1, "cbbLoadType")->setCurrentText(QStringLiteral("Replace"));
    Click(summary, "btnNext");
    // Skipping 1 row and taking 2 of Ann, Bob, Cyd leaves Bob and Cyd, replacing whatever the
    // table held.
    EXPECT_EQ(CustomerRows(), (QStringList{QStringLiteral("2|Bob|Rome"), QStringLiteral("3|Cyd|Lima")}));
    wizard->ViewConfiguration()->FormMapper().SaveAll();
    const QString part = dir.filePath(QStringLiteral("part.uld"));
    wizard->Session()->SaveToFile(part);
    wizard.reset();
    wizard = TConvertWizard::Create(QStringLiteral("TableToTable"));
    // Queued for the same reason as in the first walk: LoadSession shows the wizard, and Cancel
    // lets it return.
    Later([&] {
        TSummaryDlg *loaded = wizard->SummaryPage();
        EXPECT_EQ(loaded->findChild<QComboBox *>(QStringLiteral("cbbConvertRows"))->currentText(), QStringLiteral("Part"));
        EXPECT_FALSE(loaded->findChild<QSpinBox *>(QStringLiteral("edtConvertRows"))->isHidden());
        EXPECT_EQ(loaded->findChild<QSpinBox *>(QStringLiteral("edtConvertRows"))->value(), 2);
        EXPECT_EQ(loaded->findChild<QSpinBox *>(QStringLiteral("edtSkipRows"))->value(), 1);
        Click(loaded, "btnCancel");
    });
    wizard->LoadSession(part);
}

} // namespace
