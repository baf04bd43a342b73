// The object browser over Northwind, on controls made as the main window makes them.
#include "DbSidesTest.h"
#include "WindowTestHelpers.h"

#include "db/UDBDictionary.h"
#include "platform/dbc/Connection.h"
#include "ui/db/UDBObjectView.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

namespace {

// Returns the texts of a node's direct children in tree order; a node with no children gives an
// empty list.
QStringList ChildTexts(const QTreeWidgetItem *node)
{
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts.append(node->child(i)->text(0));
    return texts;
}

} // namespace

class ObjectViewTest : public DbSidesTest
{
protected:
    // The popup already holds the wizard action when the view is built, and the test later expects
    // the view's own actions to come before it.
    void SetUp() override
    {
        DbSidesTest::SetUp();
        wizardAction = popup.addAction(QStringLiteral("Table To Table"));
        view = std::make_unique<TDBObjectView>(&tree, &schemaLabel, &schemaCombo, &popup);
        // Each view-data request appends the selected object's name to viewed, which is how the
        // tests observe double clicks and the View Table Data action.
        view->SetViewData([this] { viewed.append(view->GetSelectedObject()); });
    }

    // Searches only under the first top-level item, the database node, and returns null when no
    // group has that name.
    QTreeWidgetItem *Group(const QString &name) const
    {
        const QTreeWidgetItem *root = tree.topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0) == name)
                return root->child(i);
        return nullptr;
    }

    // Each child with a matching name becomes current in turn, so the last match wins; with no
    // match, the current item is left as it was.
    void Select(const QString &group, const QString &name)
    {
        QTreeWidgetItem *node = Group(group);
        for (int i = 0; i < node->childCount(); ++i)
            if (node->child(i)->text(0) == name)
                tree.setCurrentItem(node->child(i));
    }

    QTreeWidget tree;
    QLabel schemaLabel;
    QComboBox schemaCombo;
    QMenu popup;
    QAction *wizardAction = nullptr;
    std::unique_ptr<TDBObjectView> view;
    QStringList viewed;
};

TEST_F(ObjectViewTest, NorthwindFillsTheTreeAndThePopupFollowsTheSelection)
{
    const QString northwind = NorthwindFile();
    // NorthwindFile returns empty when the shared fixtures are absent, and the test then skips.
    if (northwind.isEmpty())
        GTEST_SKIP() << "shared fixtures not found";
    ConnectSource(northwind);

    // The view's own actions stay disabled until Load.
    for (QAction *own : {view->GetRefreshAction(), view->GetDropTableAction(), view->GetViewTableDataAction()})
        EXPECT_FALSE(own->isEnabled()) << "disabled until a database is loaded";

    view->Load(source.get());
    const QList<QAction *> items = popup.actions();
    QStringList captions;
    for (QAction *a : items)
        if (!a->isSeparator())
            captions.append(a->text());
    // Separators are dropped before comparing, and the wizard action added in SetUp comes last.
    EXPECT_EQ(captions, (QStringList{"Refresh", "Create Table", "Drop Table", "View Table Struct", "View Table Data",
                                     "Table To Table"}));
    // isVisibleTo(&tree) is used because neither widget is shown.
    EXPECT_FALSE(schemaCombo.isVisibleTo(&tree)) << "SQLite has no schemas";

    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), northwind);
    const QStringList tables = ChildTexts(Group("Tables"));
    for (const char *table : {"Categories", "Customers", "Order Details", "Orders", "Products", "Shippers"})
        EXPECT_TRUE(tables.contains(QString::fromLatin1(table))) << table;
    // The tree must list exactly as many tables as the dictionary reports.
    EXPECT_EQ(tables.size(), source->GetDictionary()->GetTables(QString()).size());
    EXPECT_TRUE(ChildTexts(Group("Views")).contains("Order Subtotals"));

    // A view is not a table: the selected table is empty while the selected object is the view's
    // name, and the table-only actions stay disabled.
    Select("Views", "Invoices");
    EXPECT_EQ(view->GetSelectedTable(), "");
    EXPECT_EQ(view->GetSelectedObject(), "Invoices");
    EXPECT_FALSE(view->GetDropTableAction()->isEnabled());
    EXPECT_FALSE(view->GetViewTableStructAction()->isEnabled());
    view->GetViewTableDataAction()->trigger();
    EXPECT_EQ(viewed, QStringList{"Invoices"});

    Select("Tables", "Orders");
    EXPECT_EQ(view->GetSelectedTable(), "Orders");
    EXPECT_TRUE(view->GetDropTableAction()->isEnabled());
    // Emitting itemDoubleClicked directly drives the same handler a double click would, without
    // showing the tree.
    emit tree.itemDoubleClicked(tree.currentItem(), 0);
    EXPECT_EQ(viewed, (QStringList{"Invoices", "Orders"}));

    // Clear empties the tree, disables the actions again and forgets the selection.
    view->Clear();
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_FALSE(view->GetRefreshAction()->isEnabled());
    EXPECT_EQ(view->GetSelectedObject(), "");
}

TEST_F(ObjectViewTest, DropTableAsksFirstAndDropsOnlyOnOk)
{
    const QString file = NumberedFile(QStringLiteral("drop.db"), 2);
    // Adds a second table and a view over big, so there is one table to drop and one the view
    // depends on.
    RunSqlite(file, QStringLiteral("create table keep (a); create view v as select * from big;"));
    ConnectSource(file);
    view->Load(source.get());

    tree.clearSelection();
    tree.setCurrentItem(nullptr);
    auto seen = AnswerNextMessageBox();
    // The action is enabled by hand, because it stays disabled with no table selected, so that the
    // no-selection message can be reached.
    view->GetDropTableAction()->setEnabled(true);
    view->GetDropTableAction()->trigger();
    EXPECT_EQ(seen->Text, "Please select a table.");

    Select("Tables", "keep");
    // Cancel on the confirmation leaves keep in place.
    seen = AnswerNextMessageBox(QMessageBox::Cancel);
    view->GetDropTableAction()->trigger();
    EXPECT_EQ(seen->Text, "Drop table keep?");
    EXPECT_TRUE(source->GetDictionary()->GetTables(QString()).contains("keep"));

    seen = AnswerNextMessageBox(QMessageBox::Ok);
    view->GetDropTableAction()->trigger();
    EXPECT_TRUE(seen->Seen);
    // Ok drops keep, so only big remains in both the dictionary and the refreshed tree.
    EXPECT_EQ(source->GetDictionary()->GetTables(QString()), QStringList{"big"});
    EXPECT_EQ(ChildTexts(Group("Tables")), QStringList{"big"}) << "the tree is refreshed";

    // A drop the database refuses is shown and the tree stays.
    Select("Tables", "big");
    // Deleting big outside the view makes the view's own drop fail while the tree still lists the
    // table.
    RunSqlite(file, QStringLiteral("drop view v; drop table big;"));
    std::shared_ptr<TSeenDialog> error;
    // The confirmation's answer arms the next answer before it clicks Ok, because the error box
    // opens only after Ok, and a poller armed any earlier could take the confirmation instead.
    AnswerNextDialog([&](QDialog *confirm) {
        error = AnswerNextMessageBox();
        qobject_cast<QMessageBox *>(confirm)->button(QMessageBox::Ok)->click();
    });
    view->GetDropTableAction()->trigger();
    // error stays null if the confirmation never appeared.
    ASSERT_TRUE(error);
    seen = error;
    EXPECT_TRUE(seen->Text.contains("big")) << seen->Text.toStdString();
    EXPECT_EQ(ChildTexts(Group("Tables")), QStringList{"big"});
}

TEST_F(ObjectViewTest, CreateTableAndViewStructOpenTheCreateTableDialog)
{
    ConnectSource(NumberedFile(QStringLiteral("t.db"), 1));
    view->Load(source.get());
    // Rejecting closes the dialog so that trigger returns, and ClassName shows which dialog
    // opened.
    auto seen = AnswerNextDialog([](QDialog *dialog) { dialog->reject(); });
    view->GetCreateTableAction()->trigger();
    EXPECT_EQ(seen->ClassName, "TCreateTableDlg");
    EXPECT_EQ(seen->Title, "Create Table");
    Select("Tables", "big");
    QString tableName;
    seen = AnswerNextDialog([&](QDialog *dialog) {
        // The struct action opens the same dialog with the selected table's name already filled
        // in.
        tableName = dialog->findChild<QLineEdit *>(QStringLiteral("edtTableName"))->text();
        dialog->reject();
    });
    view->GetViewTableStructAction()->trigger();
    EXPECT_EQ(seen->ClassName, "TCreateTableDlg");
    EXPECT_EQ(tableName, "big");
}
