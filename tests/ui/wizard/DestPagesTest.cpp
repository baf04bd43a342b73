// The destination pages: the table preselected from the source, load type and update key, new
// tables, and the schema page of Tables To Tables.
#include "WizardEnv.h"

#include "app/UMyIniFile.h"
#include "db/UDBDictionary.h"
#include "session/UConvertSession.h"
#include "session/options/UDestSetOptions.h"
#include "session/options/UTableDestOptions.h"
#include "ui/wizard/UConvertSessionViewConfiguration.h"
#include "ui/wizard/USummaryDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

// Adds two helpers to WizardEnv: one opens Table To Table and moves to the destination page with a
// chosen source, and one reads the current destination options as table options.
class DestPagesTest : public WizardEnv
{
protected:
    // The table page with SourceTable chosen, then Next.
    void OpenDestPage(const QString &SourceTable)
    {
        Open(QStringLiteral("TableToTable"));
        // The source is chosen before Next so that the destination page has a name to match when
        // it preselects a table.
        Control<QComboBox>(0, "cbbSourceTable")->setCurrentText(SourceTable);
        Click(Page(0), "btnNext");
        // The helper checks that Next reached the destination page. Because the check sits in a
        // void helper, a failure ends only the helper and not the calling test.
        ASSERT_TRUE(Page(1)->isVisible());
    }

    TTableDestOptions *DestOptions() const
    {
        // The dynamic_cast gives null when the current destination options are not
        // TTableDestOptions. Callers dereference the result directly, so they call this only on
        // wizard kinds with table destinations.
        return dynamic_cast<TTableDestOptions *>(wizard->Session()->GetDestSetOptions()->GetCurrent());
    }
};

TEST_F(DestPagesTest, TableNamedLikeTheSourceIsPreselectedAndLoadTypesShowTheKey)
{
    OpenDestPage(QStringLiteral("Customers"));
    // The answerer is created before the first Next, so the messages that Next raises later in
    // this test are collected in its Messages list.
    TModalAnswerer answerer;
    auto *table = Control<QComboBox>(1, "cbbDestTable");
    auto *loadType = Control<QComboBox>(1, "cbbLoadType");
    auto *key = Control<QComboBox>(1, "cbbUpdateKey");
    EXPECT_TRUE(Control<QComboBox>(1, "cbbDestSchema")->isHidden());
    // Both destination tables are listed. Customers is current only because it matches the
    // source's name.
    EXPECT_EQ(Items(table), QStringList({QStringLiteral("Customers"), QStringLiteral("Archive")}));
    EXPECT_EQ(table->currentText(), QStringLiteral("Customers"));
    // The options already hold the preselected table even though the combo was never touched.
    EXPECT_EQ(DestOptions()->GetTable(), QStringLiteral("Customers"));
    EXPECT_EQ(Items(loadType), QStringList({QStringLiteral("Append"), QStringLiteral("Replace"),
                                            QStringLiteral("Update"), QStringLiteral("Upsert")}));
    EXPECT_EQ(loadType->currentText(), QStringLiteral("Append"));
    // The default load type, Append, needs no key, so the key combo stays hidden.
    EXPECT_TRUE(key->isHidden());

    loadType->setCurrentText(QStringLiteral("Update"));
    EXPECT_FALSE(key->isHidden());
    EXPECT_FALSE(Control<QLabel>(1, "lblUpdateKey")->isHidden());
    // The key choices are the columns of Customers: id, name and city.
    EXPECT_EQ(Items(key), QStringList({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("city")}));
    // Update with no key chosen must produce exactly one message and leave the wizard on the
    // destination page.
    Click(Page(1), "btnNext");
    EXPECT_EQ(answerer.Messages, QStringList(QStringLiteral("select update key")));
    EXPECT_TRUE(Page(1)->isVisible());

    key->setCurrentText(QStringLiteral("id"));
    // A round trip back to the source page and forward again must keep both the load type and the
    // key.
    Click(Page(1), "btnBack");
    Click(Page(0), "btnNext");
    EXPECT_EQ(loadType->currentText(), QStringLiteral("Update"));
    EXPECT_EQ(key->currentText(), QStringLiteral("id"));

    loadType->setCurrentText(QStringLiteral("Append"));
    EXPECT_TRUE(key->isHidden());
    // Index -1 clears the table choice. last() is used because Messages already holds the
    // update-key message from earlier.
    table->setCurrentIndex(-1);
    Click(Page(1), "btnNext");
    EXPECT_EQ(answerer.Messages.last(), QStringLiteral("select table name"));
}

TEST_F(DestPagesTest, NewTableIsCreatedFromTheSourceAndSelected)
{
    OpenDestPage(QStringLiteral("Orders"));
    auto *table = Control<QComboBox>(1, "cbbDestTable");
    // No destination table is named Orders, so nothing is preselected.
    EXPECT_EQ(table->currentIndex(), -1);
    // The create-table dialog proposes the source table; Cancel creates nothing.
    QString proposedName;
    {
        // The answerer is scoped to this block so that it ends before the second answerer, with
        // its own OnDialog, takes over.
        TModalAnswerer cancel;
        cancel.OnDialog = [&](QDialog *dialog) {
            // Only the create-table dialog is handled here. Any other dialog is left alone.
            if (dialog->objectName() != QLatin1String("TCreateTableDlg"))
                return;
            proposedName = dialog->findChild<QLineEdit *>(QStringLiteral("edtTableName"))->text();
            dialog->findChild<QPushButton *>(QStringLiteral("CancelBtn"))->click();
        };
        Click(Page(1), "btnNewTable");
    }
    EXPECT_EQ(proposedName, QStringLiteral("Orders"));
    // Cancel leaves the table list and the empty selection as they were.
    EXPECT_EQ(Items(table), QStringList({QStringLiteral("Customers"), QStringLiteral("Archive")}));
    EXPECT_EQ(table->currentIndex(), -1);

    QString outcome;
    TModalAnswerer answerer;
    // The create dialog is confirmed, and then the result form that follows is read before it is
    // closed, so outcome holds its text.
    answerer.OnDialog = [&](QDialog *dialog) {
        if (dialog->objectName() == QLatin1String("TCreateTableDlg")) {
            dialog->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
        } else if (dialog->objectName() == QLatin1String("TSqlMessageForm")) {
            outcome = dialog->findChild<QLabel *>(QStringLiteral("txtMessage"))->text();
            dialog->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
        }
    };
    Click(Page(1), "btnNewTable");
    EXPECT_EQ(outcome, QStringLiteral("Table created."));
    // The new table must exist in the destination database's dictionary, not only in the combo.
    EXPECT_TRUE(dest->GetDictionary()->GetTables(QString()).contains(QStringLiteral("Orders")));
    EXPECT_EQ(table->currentText(), QStringLiteral("Orders"));
    EXPECT_EQ(DestOptions()->GetTable(), QStringLiteral("Orders"));
    // The field names come from the created table, which copies the Orders source: no, customer
    // and amount.
    EXPECT_EQ(DestOptions()->GetTableFieldNames(),
              QStringList({QStringLiteral("no"), QStringLiteral("customer"), QStringLiteral("amount")}));
}

TEST_F(DestPagesTest, SchemaPageOfTablesToTablesListsTheTargetTablesAndKeepsTheImportType)
{
    Open(QStringLiteral("TableSetToTableSet"));
    Click(Page(0), "btnNext");
    ASSERT_TRUE(Page(1)->isVisible());
    EXPECT_TRUE(Control<QComboBox>(1, "cbbDestSchema")->isHidden());
    auto *grid = Control<QTableWidget>(1, "grdTableList");
    // ASSERT stops the test before item(1, 0) would be read from a grid with fewer rows.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("Archive"));
    auto *group = Control<QGroupBox>(1, "rgConvertType");
    QStringList types;
    QString checked;
    // The texts are collected in the order findChildren returns the buttons, which the expected
    // list below relies on.
    for (QRadioButton *button : group->findChildren<QRadioButton *>()) {
        types.append(button->text());
        if (button->isChecked())
            checked = button->text();
    }
    EXPECT_EQ(types, QStringList({QStringLiteral("Replace"), QStringLiteral("Append"), QStringLiteral("Struct Only"),
                                  QStringLiteral("Update"), QStringLiteral("Upsert")}));
    EXPECT_EQ(checked, QStringLiteral("Replace"));
    // Struct Only is chosen and must survive a back-and-forward round trip.
    Control<QRadioButton>(1, "rbStructOnly")->click();
    Click(Page(1), "btnBack");
    Click(Page(0), "btnNext");
    EXPECT_TRUE(Control<QRadioButton>(1, "rbStructOnly")->isChecked());
}

// A tables-to-tables job saved as Upsert (the command line's tables= action writes such files)
// opens with Upsert chosen, so running or saving it from the wizard keeps its load type.
TEST_F(DestPagesTest, TablesToTablesUpsertIsSavedAndShownAgainWhenLoaded)
{
    Open(QStringLiteral("TableSetToTableSet"));
    Click(Page(0), "btnNext");
    Control<QRadioButton>(1, "rbUpsert")->click();
    const QString file = dir.filePath(QStringLiteral("upsert.ula"));
    // The pages' values are saved through the form mapper before SaveToFile, in the same order
    // that SaveTableSession uses.
    wizard->ViewConfiguration()->FormMapper().SaveAll();
    wizard->Session()->SaveToFile(file);
    // The wizard is dropped before the file is read back and a fresh one is created for loading.
    wizard.reset();
    EXPECT_EQ(TMyIniFile(file).ReadString(QStringLiteral("Load"), QStringLiteral("LoadType"), QString()),
              QStringLiteral("Upsert"));

    wizard = TConvertWizard::Create(QStringLiteral("TableSetToTableSet"));
    bool shown = false;
    // Set up before LoadSession so that it acts on the wizard that LoadSession opens. It goes back
    // from the summary, records the radio button's state and then cancels. shown stays false if
    // the lambda never runs.
    Later([&] {
        Click(wizard->SummaryPage(), "btnBack");
        shown = Control<QRadioButton>(1, "rbUpsert")->isChecked();
        Click(Page(1), "btnCancel");
    });
    wizard->LoadSession(file);
    EXPECT_TRUE(shown);
}

TEST_F(DestPagesTest, SimilarTablesGoIntoTheTableNamedLikeTheFirstChosenOne)
{
    Open(QStringLiteral("TableSetToTable"));
    auto *grid = Control<QTableWidget>(0, "grdTableList");
    // The target column of the first row already names Customers.
    ASSERT_EQ(grid->item(0, 1)->text(), QStringLiteral("Customers"));
    // The second source row is unchecked, leaving a set of tables that all go into the first one's
    // target.
    grid->item(1, 0)->setCheckState(Qt::Unchecked);
    Click(Page(0), "btnNext");
    ASSERT_TRUE(Page(1)->isVisible());
    EXPECT_EQ(Control<QComboBox>(1, "cbbDestTable")->currentText(), QStringLiteral("Customers"));
    // SharedTarget is set because the chosen tables are all written into a single table.
    EXPECT_TRUE(DestOptions()->SharedTarget);
    EXPECT_EQ(DestOptions()->GetTable(), QStringLiteral("Customers"));
}
