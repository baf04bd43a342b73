// The column map: automatic mapping by name, cleaned-up name and position, detected date
// formats, validation messages, and the map carried between grid, options and map string.
#include "MessageCatcher.h"
#include "WizrunEnv.h"

#include "session/options/UDestTableOptions.h"
#include "session/options/UTableDestOptions.h"
#include "session/options/UTableSourceOptions.h"
#include "ui/wizard/UFieldAutoMapper.h"
#include "ui/wizard/UFieldMapView.h"
#include "ui/wizard/UFieldsMapper.h"
#include "ui/wizard/UMapFieldsDlg.h"
#include "ui/wizard/UTableFieldMapController.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Map gives, for each source name, the index of its destination field, or -1 when it has none.
TEST(FieldAutoMapperTest, MapsByNameThenCleanedNameThenPosition)
{
    struct Case
    {
        QStringList Source;
        QStringList Dest;
        QList<int> Expected;
    };
    // Case 1 after cleaning: "Order.Date" and "Order:Id" become Order_Date and Order_Id, giving 1
    // and 0, and "Path\Name" gives 2. Case 2 is matched after trimming spaces and ignoring case.
    const QList<Case> cases{
        {{"Order.Date", "Order:Id", "Path\\Name"}, {"Order_Id", "Order_Date", "Path_Name"}, {1, 0, 2}},
        {{" Name ", "ID"}, {"id", "NAME"}, {1, 0}},
        // As many fields as columns and no names in common: column by column.
        {{"a", "b", "c"}, {"x", "y", "z"}, {0, 1, 2}},
        // Fewer fields and no names in common: nothing.
        {{"a", "b", "c"}, {"x", "y"}, {-1, -1, -1}},
        // Names first; the position fills only what no name did.
        {{"y", "q"}, {"x", "y"}, {1, 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TFieldAutoMapper::Map(c.Source, c.Dest), c.Expected) << c.Source.join(',').toStdString();
}

// Builds a four-column SQLite Orders table against a three-column Access Orders table, so one
// source column, Extra, has no counterpart.
class FieldMapTest : public WizrunEnv
{
protected:
    void SetUp() override
    {
        WizrunEnv::SetUp();
        // MakeSource(0, ...) adds no rows of its own; the statements make Orders with a dotted
        // column name and two rows whose date text can be sampled for a format.
        MakeSource(0, {QStringLiteral("CREATE TABLE Orders (OrderId INTEGER, \"Order.Date\" TEXT, Note TEXT, Extra TEXT)"),
                       QStringLiteral("INSERT INTO Orders VALUES (1, '1996-07-04 10:20:30', 'a', 'x')"),
                       QStringLiteral("INSERT INTO Orders VALUES (2, '1996-07-05 11:00:00', 'b', 'y')")});
        using accessdb::ColumnType;
        auto access = accessdb::Writer::create(targetFile.toStdString());
        access->createTable({"Orders",
                             {{"OrderId", ColumnType::Long}, {"Order_Date", ColumnType::DateTime}, {"Note", ColumnType::Text, 50}},
                             {}});
        access->commit();
        // The writer is released after commit and before LogOn, so the file is complete when the
        // destination side opens it.
        access.reset();
        LogOn();
        // Both options objects bind to the published sides when they are made.
        sourceOptions = std::make_unique<TTableSourceOptions>();
        destOptions = std::make_unique<TTableDestOptions>();
        sourceOptions->SetTable(QStringLiteral("Orders"));
        sourceOptions->Refresh();
        destOptions->SetTable(QStringLiteral("Orders"));
        // Append load type, then AfterLoad, before the controller receives the options.
        destOptions->SetLoadType(QStringLiteral("Append"));
        destOptions->AfterLoad();
        controller.SetSourceOptions(sourceOptions.get());
        controller.SetDestOptions(destOptions.get());
        // The controller is given both options before the mapper is bound to it, and the grid is
        // found only after that binding.
        mapper.SetController(&controller);
        grid = mapper.GetDialog()->findChild<QTableWidget *>(QStringLiteral("grdFields"));
    }

    // Read the destination and format cells of a grid row using the view's column constants.
    QString DestOf(int Row) const { return grid->item(Row, TFieldMapView::clmDest)->text(); }
    QString FormatOf(int Row) const { return grid->item(Row, TFieldMapView::clmFormat)->text(); }

    std::unique_ptr<TTableSourceOptions> sourceOptions;
    std::unique_ptr<TTableDestOptions> destOptions;
    TTableFieldMapController controller;
    TFieldsMapper mapper;
    QTableWidget *grid = nullptr;
};

// Auto-mapping lists one row per source column: three find a field and Extra none, and only the
// date column gets a detected format, which contains yyyy.
TEST_F(FieldMapTest, ProposesFieldsAndDetectsTheDateFormatOfDateFields)
{
    controller.ResetAndAutoMap();
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(DestOf(0), QStringLiteral("OrderId"));
    EXPECT_EQ(DestOf(1), QStringLiteral("Order_Date"));
    EXPECT_EQ(DestOf(2), QStringLiteral("Note"));
    EXPECT_EQ(DestOf(3), QString());
    EXPECT_EQ(FormatOf(0), QString());
    EXPECT_FALSE(FormatOf(1).isEmpty());
    EXPECT_TRUE(FormatOf(1).contains(QLatin1String("yyyy"))) << FormatOf(1).toStdString();
    EXPECT_EQ(grid->item(1, TFieldMapView::clmSource)->text(), QStringLiteral("Order.Date"));
    // This program never offers NULLIF; date formats are offered for Access.
    EXPECT_TRUE(grid->isColumnHidden(TFieldMapView::clmNullIf));
    EXPECT_FALSE(grid->isColumnHidden(TFieldMapView::clmFormat));
}

// Validation stops at the first fault and selects its row: the unmapped row index 3 is reported as
// field #4, since messages count from 1.
TEST_F(FieldMapTest, ValidationNamesTheFirstFaultAndSelectsItsRow)
{
    controller.ResetAndAutoMap();
    {
        MessageCatcher messages;
        EXPECT_FALSE(controller.Validate());
        ASSERT_EQ(messages.Texts, QStringList{QStringLiteral("please config field #4")});
        EXPECT_EQ(grid->currentRow(), 3);
    }
    grid->item(3, TFieldMapView::clmInclude)->setCheckState(Qt::Unchecked);
    // Row 2 is pointed at the field row 0 already uses, so the message names #3 and #1.
    grid->item(2, TFieldMapView::clmDest)->setText(QStringLiteral("OrderId"));
    {
        MessageCatcher messages;
        EXPECT_FALSE(controller.Validate());
        ASSERT_EQ(messages.Texts, QStringList{QStringLiteral("field #3 should not same as field #1 please change it.")});
        EXPECT_EQ(grid->currentRow(), 2);
    }
    // With no row included, the fault becomes the empty selection.
    for (int row = 0; row < grid->rowCount(); ++row)
        grid->item(row, TFieldMapView::clmInclude)->setCheckState(Qt::Unchecked);
    MessageCatcher messages;
    EXPECT_FALSE(controller.Validate());
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("please select table fields.")});
}

// With load type Update, the update key Note passes while its row is included and is refused once
// row 2 is excluded.
TEST_F(FieldMapTest, TheUpdateKeyMustBeMapped)
{
    controller.ResetAndAutoMap();
    grid->item(3, TFieldMapView::clmInclude)->setCheckState(Qt::Unchecked);
    destOptions->SetLoadType(QStringLiteral("Update"));
    destOptions->SetUpdateKey(QStringLiteral("Note"));
    EXPECT_TRUE(controller.Validate());
    grid->item(2, TFieldMapView::clmInclude)->setCheckState(Qt::Unchecked);
    MessageCatcher messages;
    EXPECT_FALSE(controller.Validate());
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Please check Update Key: Note")});
}

// SaveOptions writes the included source columns 0 to 2, their destination fields and the date
// format of column 1 into the options.
TEST_F(FieldMapTest, TheMapGoesIntoTheOptionsAndComesBack)
{
    controller.ResetAndAutoMap();
    grid->item(3, TFieldMapView::clmInclude)->setCheckState(Qt::Unchecked);
    const QString detected = FormatOf(1);
    controller.SaveOptions();
    EXPECT_EQ(sourceOptions->GetSelectedColumns(), (QList<int>{0, 1, 2}));
    EXPECT_EQ(destOptions->GetFieldNames(), (QStringList{"OrderId", "Order_Date", "Note"}));
    EXPECT_EQ(destOptions->GetDateFormat(1), detected);

    // A fresh grid shows the saved map; the excluded column stays excluded and unmapped.
    TTableFieldMapController other;
    TFieldsMapper otherMapper;
    other.SetSourceOptions(sourceOptions.get());
    other.SetDestOptions(destOptions.get());
    otherMapper.SetController(&other);
    other.LoadOptions();
    EXPECT_EQ(other.GetMapString(), controller.GetMapString());
    // Rows are joined with '|' and fields with ';': the include flag (-1 included, 0 excluded),
    // source name, destination, format, then a last value, here 0.
    EXPECT_EQ(controller.GetMapString(),
              QStringLiteral("-1;OrderId;OrderId;;0|-1;Order.Date;Order_Date;") + detected + QStringLiteral(";0|-1;Note;Note;;0|0;Extra;;;0"));

    // The map string alone rebuilds the grid; a field the table does not have reads as none.
    other.SetMapString(QStringLiteral("-1;OrderId;Note;;0|0;Order.Date;Gone;dd/mm/yyyy"));
    QTableWidget *otherGrid = otherMapper.GetDialog()->findChild<QTableWidget *>(QStringLiteral("grdFields"));
    ASSERT_EQ(otherGrid->rowCount(), 2);
    EXPECT_EQ(otherGrid->item(0, TFieldMapView::clmDest)->text(), QStringLiteral("Note"));
    EXPECT_EQ(otherGrid->item(1, TFieldMapView::clmDest)->text(), QString());
    EXPECT_EQ(otherGrid->item(1, TFieldMapView::clmInclude)->checkState(), Qt::Unchecked);
    EXPECT_EQ(other.GetMapString(), QStringLiteral("-1;OrderId;Note;;0|0;Order.Date;;dd/mm/yyyy;0"));
}

// The destination and format of row 1 are blanked, so a format can come only from choosing the
// field in the cell editor.
TEST_F(FieldMapTest, ChoosingAFieldInTheCellEditorDetectsItsFormat)
{
    controller.ResetAndAutoMap();
    grid->item(1, TFieldMapView::clmDest)->setText(QString());
    grid->item(1, TFieldMapView::clmFormat)->setText(QString());
    mapper.GetDialog()->show();
    grid->setCurrentCell(1, TFieldMapView::clmDest);
    grid->editItem(grid->item(1, TFieldMapView::clmDest));
    auto *editor = grid->findChild<QComboBox *>(QStringLiteral("cellEditor"));
    ASSERT_NE(editor, nullptr);
    const int index = editor->findText(QStringLiteral("Order_Date"));
    ASSERT_GE(index, 0);
    editor->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which only user interaction emits, so the test
    // emits it itself to drive the editor's choice.
    emit editor->activated(index);
    QCoreApplication::processEvents();
    EXPECT_EQ(DestOf(1), QStringLiteral("Order_Date"));
    EXPECT_TRUE(FormatOf(1).contains(QLatin1String("yyyy")));
}

// EditFieldsMap runs the dialog modally, so timers queued beforehand click its buttons, and its
// return value reports how it closed.
TEST_F(FieldMapTest, TheMapDialogReturnsOkOnlyForAValidMap)
{
    controller.ResetAndAutoMap();
    QDialog *dialog = mapper.GetDialog();
    auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("OKBtn"));
    auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("CancelBtn"));
    auto *none = dialog->findChild<QPushButton *>(QStringLiteral("btnSelectNone"));
    auto *all = dialog->findChild<QPushButton *>(QStringLiteral("btnSelectAll"));
    // Row 4 has no field: OK is refused with the message, Cancel then ends the dialog.
    QStringList seen;
    QTimer::singleShot(50, [&] {
        // The catcher is made on the heap so that it outlives this lambda and keeps collecting
        // until the later timer reads and deletes it.
        MessageCatcher *messages = new MessageCatcher;
        QTest::mouseClick(ok, Qt::LeftButton);
        QTimer::singleShot(200, [&, messages] {
            seen = messages->Texts;
            delete messages;
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
    });
    // OK was refused because row 4 has no field, so only Cancel closed the dialog and the call
    // returns false; the title carries the table name.
    EXPECT_FALSE(mapper.EditFieldsMap(QStringLiteral("Orders")));
    EXPECT_EQ(seen, QStringList{QStringLiteral("please config field #4")});
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Map Fields - Orders"));

    // Select None then Select All, the last row excluded by hand: OK.
    QTimer::singleShot(50, [&] {
        QTest::mouseClick(none, Qt::LeftButton);
        EXPECT_EQ(grid->item(0, TFieldMapView::clmInclude)->checkState(), Qt::Unchecked);
        QTest::mouseClick(all, Qt::LeftButton);
        grid->item(3, TFieldMapView::clmInclude)->setCheckState(Qt::Unchecked);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_TRUE(mapper.EditFieldsMap(QStringLiteral("Orders")));
    // The excluded Extra row stays in the map string, with flag 0 and no field.
    EXPECT_TRUE(mapper.GetFieldsMap().endsWith(QLatin1String("|0;Extra;;;0")));
}

} // namespace
