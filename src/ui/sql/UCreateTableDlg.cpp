/*
 * Edits a table design in two grids, columns and indexes, and turns it into SQL through a
 * TTableCreator. Call SetViewOnly and SetTableCreator before adding rows: rows take ViewOnly's
 * flags when they are made, and most methods dereference Creator. SetDictionary decides whether
 * the schema row shows. Rows come from FillColumns, from ShowTableInfo or from the insert buttons.
 * Validate checks the grids in order and points at the first bad cell. BuildTableInfo reads the
 * grids back into a TTableInfo, which DesignSql lends to the creator to produce the SQL view.
 */
#include "ui/sql/UCreateTableDlg.h"

#include "db/UDBDictionary.h"
#include "db/UTableInfo.h"
#include "ddl/UTableCreator.h"
#include "ui/db/UUiMessages.h"
#include "ui/sql/USqlHighlighter.h"
#include "util/Exception.h"

#include "ui_UCreateTableDlg.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMenu>
#include <QStyledItemDelegate>

namespace {

// A drop-down list of fixed choices as a grid cell's editor.
class TChoiceDelegate : public QStyledItemDelegate
{
public:
    // Holds the choice list. Each editor it creates copies the list at that moment.
    TChoiceDelegate(QStringList choices, QObject *parent) : QStyledItemDelegate(parent), Choices(std::move(choices)) {}

    // Only editors opened after this call see the new list. SetTableCreator uses it to fill the
    // data type choices.
    void SetChoices(const QStringList &choices) { Choices = choices; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *combo = new QComboBox(parent);
        combo->addItems(Choices);
        combo->setAccessibleName(QStringLiteral("Choice"));
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        // MatchFixedString compares without regard to case, so "integer" selects "INTEGER". A text
        // that is not among the choices gives -1, and the combo opens with no item selected.
        const int found = combo->findText(index.data().toString(), Qt::MatchFixedString);
        combo->setCurrentIndex(found);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Writes back the combo's visible text, not an index, so the cell always holds a type
        // name.
        model->setData(index, static_cast<QComboBox *>(editor)->currentText());
    }

private:
    QStringList Choices;
};

QTableWidgetItem *CheckItem(bool checked)
{
    auto *item = new QTableWidgetItem;
    // Without ItemIsEditable the cell's text cannot be typed over; only its check box changes.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

TCreateTableDlg::TCreateTableDlg(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TCreateTableDlg>())
{
    ui->setupUi(this);
    ui->synSql->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Highlighter = new TSqlHighlighter(ui->synSql->document());
    // The data type delegate starts with no choices. SetTableCreator gives it the creator's type
    // names.
    ui->grdColumns->setItemDelegateForColumn(clmDataType, new TChoiceDelegate({}, this));
    ui->grdIndexes->setItemDelegateForColumn(
        clmIndexType, new TChoiceDelegate({QStringLiteral("UNIQUE"), QStringLiteral("NON_UNIQUE")}, this));
    // Row height follows the grid's font: its line height plus 10 pixels.
    for (QTableWidget *grid : {ui->grdColumns, ui->grdIndexes})
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 10);
    // Names take the room; the check boxes need only their titles'.
    QHeaderView *columnHeader = ui->grdColumns->horizontalHeader();
    columnHeader->setSectionResizeMode(clmFieldName, QHeaderView::Stretch);
    ui->grdColumns->setColumnWidth(clmDataType, 140);
    ui->grdColumns->setColumnWidth(clmDefaultValue, 120);
    for (int column : {int(clmNotNull), int(clmPK), int(clmAutoInc)})
        columnHeader->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    ui->grdIndexes->horizontalHeader()->setSectionResizeMode(clmColumns, QHeaderView::Stretch);
    ui->grdIndexes->setColumnWidth(clmIndexName, 180);
    ui->grdIndexes->setColumnWidth(clmIndexType, 130);
    // Only a database with schemas shows the schema row (SetDictionary).
    ui->lblSchema->hide();
    ui->cbbSchema->hide();

    auto *menu = new QMenu(ui->btnChangeView);
    menu->addAction(QStringLiteral("View SQL"), this, [this] { ChangeView(true); });
    menu->addAction(QStringLiteral("View Form"), this, [this] { ChangeView(false); });
    ui->btnChangeView->setMenu(menu);
    // A plain click toggles between the form and the SQL, judged by whether the SQL panel is
    // visible now.
    connect(ui->btnChangeView, &QToolButton::clicked, this, [this] { ChangeView(!ui->pnlSql->isVisible()); });

    connect(ui->OKBtn, &QPushButton::clicked, this, &TCreateTableDlg::Ok);
    connect(ui->btnInsertColumn, &QToolButton::clicked, this, &TCreateTableDlg::InsertColumn);
    connect(ui->btnDeleteColumn, &QToolButton::clicked, this, &TCreateTableDlg::DeleteColumn);
    connect(ui->btnInsertIndex, &QToolButton::clicked, this, &TCreateTableDlg::InsertIndex);
    connect(ui->btnDeleteIndex, &QToolButton::clicked, this, &TCreateTableDlg::DeleteIndex);
    // Only the column grid is watched. CellChanged reads its check columns, and the index grid has
    // none.
    connect(ui->grdColumns, &QTableWidget::cellChanged, this, &TCreateTableDlg::CellChanged);
}

TCreateTableDlg::~TCreateTableDlg() = default;

void TCreateTableDlg::SetViewOnly()
{
    // The flag takes effect only in rows added after this call, in AddColumnRow and AddIndexRow,
    // and in ShowTableInfo and Ok. Call it before filling the grids.
    ViewOnly = true;
    for (QWidget *button : {static_cast<QWidget *>(ui->btnInsertColumn), static_cast<QWidget *>(ui->btnDeleteColumn),
                            static_cast<QWidget *>(ui->btnInsertIndex), static_cast<QWidget *>(ui->btnDeleteIndex)})
        button->hide();
}

void TCreateTableDlg::SetTableCreator(TTableCreator *creator)
{
    // Creator must not be null. Later calls such as FillColumns, Validate, InsertRow and DesignSql
    // dereference it without checking.
    Creator = creator;
    static_cast<TChoiceDelegate *>(ui->grdColumns->itemDelegateForColumn(clmDataType))
        ->SetChoices(creator->GetTypeNames());
    // A column the creator cannot express is hidden, but its cells are still read by
    // BuildTableInfo.
    ui->grdColumns->setColumnHidden(clmAutoInc, !creator->SupportsAutoIncrement());
    ui->grdColumns->setColumnHidden(clmDefaultValue, !creator->SupportsDefaultValue());
    ui->grdColumns->setColumnHidden(clmNotNull, !creator->SupportsNotNull());
    ui->pcTable->setTabVisible(ui->pcTable->indexOf(ui->tsIndexes), creator->SupportsIndexes());
}

void TCreateTableDlg::SetDictionary(const TDBDictionary *dictionary)
{
    // A null dictionary counts as one without schemas. BuildTableInfo then leaves Schema empty,
    // because the combo is hidden.
    const bool schemas = dictionary != nullptr && dictionary->SupportsSchemas();
    ui->lblSchema->setVisible(schemas);
    ui->cbbSchema->setVisible(schemas);
    if (!schemas)
        return;
    ui->cbbSchema->clear();
    ui->cbbSchema->addItems(dictionary->GetSchemas());
    ui->cbbSchema->setCurrentText(dictionary->GetDefaultSchema());
}

void TCreateTableDlg::SetSchema(const QString &schema)
{
    // An empty or unknown schema is ignored, so the default chosen in SetDictionary stays
    // selected.
    if (!schema.isEmpty() && ui->cbbSchema->findText(schema) >= 0)
        ui->cbbSchema->setCurrentText(schema);
}

void TCreateTableDlg::SetTableName(const QString &name)
{
    // Without a creator the name is shown as given. With one, it is first put into the creator's
    // form.
    ui->edtTableName->setText(Creator != nullptr ? Creator->NormalizeTableName(name) : name);
}

QString TCreateTableDlg::GetTableName() const
{
    return ui->edtTableName->text();
}

// Returns a normalized name that is not in taken, compared without regard to case. With room to
// spare, "_1" is appended until the name is free: "id" with "ID" and "id_1" taken gives "id_1_1".
// Once the name is longer than the maximum minus four, it is cut to that limit and given a counted
// suffix. With a maximum of 10, "customer" taken gives "custom_1", then "custom_2". A maximum of 4
// or less makes the limit non-positive, so only "_1" is appended.
QString TCreateTableDlg::UniqueFieldName(const QString &name, const QStringList &taken) const
{
    QString unique = Creator->NormalizeFieldName(name);
    const int limit = Creator->MaxFieldNameLength() - 4;
    int suffix = 1;
    while (taken.contains(unique, Qt::CaseInsensitive)) {
        if (limit > 0 && unique.size() > limit)
            unique = unique.left(limit) + QLatin1Char('_') + QString::number(suffix++);
        else
            unique += QStringLiteral("_1");
    }
    return unique;
}

void TCreateTableDlg::FillColumns()
{
    ui->grdColumns->setRowCount(0);
    QStringList taken;
    // Each entry of Columns gives a field name and a type. The names are made unique in order, so
    // a later duplicate is the one that gets a suffix.
    for (int i = 0; i < Columns.count(); ++i) {
        const QString name = UniqueFieldName(Columns.name(i), taken);
        taken << name;
        const QString type = Columns.valueFromIndex(i).trimmed();
        // A blank type falls back to the creator's default type text. New rows start with no
        // default and all three boxes unchecked.
        AddColumnRow(i, name, type.isEmpty() ? Creator->GetDefaultTypeText() : type, QString(), false, false, false);
    }
}

void TCreateTableDlg::ShowTableInfo(const TTableInfo &info)
{
    SetSchema(info.Schema);
    // The table name is shown as stored, without the normalizing that SetTableName applies.
    ui->edtTableName->setText(info.TableName);
    ui->grdColumns->setRowCount(0);
    QStringList taken;
    for (int i = 0; i < info.FieldNames.count(); ++i) {
        const QString source = info.FieldNames.at(i);
        // An existing table is shown under its own names; a design is made valid for the kind.
        const QString name = ViewOnly ? source : UniqueFieldName(source, taken);
        taken << name;
        // Type, default and flags are looked up under the source name. A field renamed by
        // UniqueFieldName still gets its original attributes.
        AddColumnRow(i, name, info.FieldTypes.value(source), info.Defaults.value(source),
                     TTableInfo::IsTrue(info.NotNulls, source), TTableInfo::IsTrue(info.PrimaryKeys, source),
                     TTableInfo::IsTrue(info.AutoIncrements, source));
    }
    ui->grdIndexes->setRowCount(0);
    for (int i = 0; i < info.IndexColumns.count(); ++i) {
        const QString index = info.IndexColumns.name(i);
        // Each index entry gives the index name and its column text. An index missing from Uniques
        // gets an empty type, which AddIndexRow shows as NON_UNIQUE.
        AddIndexRow(i, index, info.IndexColumns.valueFromIndex(i), info.Uniques.value(index));
    }
}

void TCreateTableDlg::AddColumnRow(int row, const QString &name, const QString &type, const QString &defaultValue,
                                   bool notNull, bool primaryKey, bool autoIncrement)
{
    QTableWidget *grid = ui->grdColumns;
    // Keeps cellChanged from reaching CellChanged while the row is half built. CellChanged reads
    // the row's PK and AutoInc items, which are set last.
    const QSignalBlocker quiet(grid);
    grid->insertRow(row);
    grid->setItem(row, clmFieldName, new QTableWidgetItem(name));
    grid->setItem(row, clmDataType, new QTableWidgetItem(type));
    grid->setItem(row, clmDefaultValue, new QTableWidgetItem(defaultValue));
    grid->setItem(row, clmNotNull, CheckItem(notNull));
    grid->setItem(row, clmPK, CheckItem(primaryKey));
    grid->setItem(row, clmAutoInc, CheckItem(autoIncrement));
    if (ViewOnly) {
        // In view-only mode no cell can be edited. Columns from clmNotNull on keep
        // ItemIsUserCheckable.
        for (int column = 0; column < grid->columnCount(); ++column)
            grid->item(row, column)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                              | (column >= clmNotNull ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
        // This also stops the delegates from opening their drop-down editors.
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
}

void TCreateTableDlg::AddIndexRow(int row, const QString &name, const QString &columns, const QString &type)
{
    QTableWidget *grid = ui->grdIndexes;
    // No signal blocker is needed here, because nothing is connected to this grid's cellChanged.
    grid->insertRow(row);
    grid->setItem(row, clmIndexName, new QTableWidgetItem(name));
    grid->setItem(row, clmColumns, new QTableWidgetItem(columns));
    grid->setItem(row, clmIndexType, new QTableWidgetItem(type.isEmpty() ? QStringLiteral("NON_UNIQUE") : type));
    if (ViewOnly)
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TCreateTableDlg::CellChanged(int row, int column)
{
    QTableWidget *grid = ui->grdColumns;
    // Unchecking NotNull also clears PK and AutoInc on that row. Checking PK does not set NotNull.
    if (column == clmNotNull && !Checked(row, clmNotNull)) {
        // Blocked so that clearing the two boxes does not call back into this method.
        const QSignalBlocker quiet(grid);
        grid->item(row, clmPK)->setCheckState(Qt::Unchecked);
        grid->item(row, clmAutoInc)->setCheckState(Qt::Unchecked);
    }
}

QString TCreateTableDlg::Cell(const QTableWidget *grid, int row, int column) const
{
    const QTableWidgetItem *item = grid->item(row, column);
    // A cell with no item reads as empty text, so a partly filled row is not dereferenced through
    // null.
    return item != nullptr ? item->text() : QString();
}

bool TCreateTableDlg::Checked(int row, int column) const
{
    // Reads only the column grid, which is the only one with check boxes.
    const QTableWidgetItem *item = ui->grdColumns->item(row, column);
    return item != nullptr && item->checkState() == Qt::Checked;
}

void TCreateTableDlg::SelectCell(QTableWidget *grid, int row, int column)
{
    // Switches to the grid's tab first, so the focused cell is visible when the message appears.
    ui->pcTable->setCurrentWidget(grid == ui->grdColumns ? ui->tsColumns : ui->tsIndexes);
    grid->setFocus();
    grid->setCurrentCell(row, column);
}

// Returns the first problem as a message and moves focus to its cell, or returns empty text when
// the design passes. Table name checks come first, then each column row, then each index row. Row
// numbers in messages start at 1. Errors from the creator get " Row: n" appended.
QString TCreateTableDlg::Validate()
{
    const QString tableName = ui->edtTableName->text().trimmed();
    if (tableName.isEmpty()) {
        ui->edtTableName->setFocus();
        return QStringLiteral("Please input Table Name");
    }
    if (const QString error = Creator->ValidateTableName(tableName); !error.isEmpty()) {
        ui->edtTableName->setFocus();
        return error;
    }
    QTableWidget *columns = ui->grdColumns;
    if (columns->rowCount() == 0) {
        ui->pcTable->setCurrentWidget(ui->tsColumns);
        columns->setFocus();
        return QStringLiteral("No Field, Please add");
    }
    for (int r = 0; r < columns->rowCount(); ++r) {
        const QString row = QString::number(r + 1);
        const QString name = Cell(columns, r, clmFieldName).trimmed();
        const QString type = Cell(columns, r, clmDataType).trimmed();
        if (name.isEmpty()) {
            SelectCell(columns, r, clmFieldName);
            return QStringLiteral("Please input Field Name, Row: ") + row;
        }
        if (const QString error = Creator->ValidateFieldName(name); !error.isEmpty()) {
            SelectCell(columns, r, clmFieldName);
            return error + QStringLiteral(" Row: ") + row;
        }
        if (type.isEmpty()) {
            SelectCell(columns, r, clmDataType);
            return QStringLiteral("Please select Data Type, Row: ") + row;
        }
        // The PK check compares the trimmed type with the creator's LOB type names, ignoring case.
        if (Checked(r, clmPK) && Creator->GetLobTypeNames().contains(type, Qt::CaseInsensitive)) {
            SelectCell(columns, r, clmPK);
            return QStringLiteral("can not set primary key to data type ") + type;
        }
        // Names are compared trimmed and with case, each only against earlier rows. For rows "id",
        // "name", "id", row 3 fails with: Duplicate column name "id" at row 1 and row 3.
        for (int e = 0; e < r; ++e) {
            if (Cell(columns, e, clmFieldName).trimmed() == name) {
                SelectCell(columns, r, clmFieldName);
                return QStringLiteral("Duplicate column name \"") + name + QStringLiteral("\" at row ")
                       + QString::number(e + 1) + QStringLiteral(" and row ") + row;
            }
        }
    }
    QTableWidget *indexes = ui->grdIndexes;
    for (int r = 0; r < indexes->rowCount(); ++r) {
        const QString row = QString::number(r + 1);
        const QString name = Cell(indexes, r, clmIndexName).trimmed();
        if (name.isEmpty()) {
            SelectCell(indexes, r, clmIndexName);
            return QStringLiteral("Please input Index Name, Row: ") + row;
        }
        if (const QString error = Creator->ValidateIndexName(name); !error.isEmpty()) {
            SelectCell(indexes, r, clmIndexName);
            return error + QStringLiteral(" Row: ") + row;
        }
        // Only the index's column text being non-empty is checked here; the named columns are not
        // matched against the column grid.
        if (Cell(indexes, r, clmColumns).trimmed().isEmpty()) {
            SelectCell(indexes, r, clmColumns);
            return QStringLiteral("Please input Columns, Row: ") + row;
        }
        for (int e = 0; e < r; ++e) {
            if (Cell(indexes, e, clmIndexName).trimmed() == name) {
                SelectCell(indexes, r, clmIndexName);
                return QStringLiteral("Duplicate index name \"") + name + QStringLiteral("\" at row ")
                       + QString::number(e + 1) + QStringLiteral(" and row ") + row;
            }
        }
    }
    return QString();
}

// Appends to info rather than replacing its contents, so the caller passes a fresh TTableInfo, as
// DesignSql does.
void TCreateTableDlg::BuildTableInfo(TTableInfo &info) const
{
    // A hidden combo means a database without schemas, and the schema is then left empty.
    info.Schema = ui->cbbSchema->isHidden() ? QString() : ui->cbbSchema->currentText();
    info.TableName = ui->edtTableName->text().trimmed();
    const QTableWidget *columns = ui->grdColumns;
    // Flags are written as "-1" for on and "0" for off.
    const auto flag = [](bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); };
    for (int r = 0; r < columns->rowCount(); ++r) {
        const QString name = Cell(columns, r, clmFieldName).trimmed();
        info.FieldNames.add(name);
        info.FieldTypes.addPair(name, Cell(columns, r, clmDataType).trimmed());
        info.NotNulls.addPair(name, flag(Checked(r, clmNotNull)));
        // PrimaryKeys holds only the checked fields. NotNulls and AutoIncrements hold every field.
        if (Checked(r, clmPK))
            info.PrimaryKeys.addPair(name, flag(true));
        info.AutoIncrements.addPair(name, flag(Checked(r, clmAutoInc)));
        info.Defaults.addPair(name, Cell(columns, r, clmDefaultValue).trimmed());
    }
    // A kind without indexes shows no index tab; what its grid may hold is not part of the design.
    if (!Creator->SupportsIndexes())
        return;
    const QTableWidget *indexes = ui->grdIndexes;
    for (int r = 0; r < indexes->rowCount(); ++r) {
        const QString name = Cell(indexes, r, clmIndexName).trimmed();
        info.IndexColumns.addPair(name, Cell(indexes, r, clmColumns).trimmed());
        // Any type other than exactly "UNIQUE" is stored as NON_UNIQUE.
        info.Uniques.addPair(name, Cell(indexes, r, clmIndexType).trimmed() == QLatin1String("UNIQUE")
                                       ? QStringLiteral("UNIQUE")
                                       : QStringLiteral("NON_UNIQUE"));
    }
}

QString TCreateTableDlg::DesignSql() const
{
    TTableInfo info;
    BuildTableInfo(info);
    // The creator gets a local design only for the build, and then has its previous table info put
    // back. After this call it does not keep a pointer to the local info.
    TTableInfo *previous = Creator->GetTableInfo();
    Creator->SetTableInfo(&info);
    Creator->BuildStatements();
    const QString sql = Creator->GetFullSql();
    Creator->SetTableInfo(previous);
    return sql;
}

void TCreateTableDlg::ChangeView(bool showSql)
{
    // The SQL is built before the panels switch. If the build throws, the error is shown and the
    // form stays as it was.
    if (showSql) {
        try {
            ui->synSql->setPlainText(DesignSql());
        } catch (const Exception &e) {
            ShowErrorMessage(this, e.message());
            return;
        }
    }
    ui->pnlDesign->setVisible(!showSql);
    ui->pnlSql->setVisible(showSql);
    // The button's text names the view now shown.
    ui->btnChangeView->setText(showSql ? QStringLiteral("View SQL") : QStringLiteral("View Form"));
}

void TCreateTableDlg::Ok()
{
    // A view-only dialog closes without validating.
    if (ViewOnly) {
        accept();
        return;
    }
    const QString problem = Validate();
    if (!problem.isEmpty()) {
        // On a problem the dialog stays open, and Validate has already focused the cell at fault.
        ShowInfoMessage(this, problem);
        return;
    }
    accept();
}

void TCreateTableDlg::InsertRow(QTableWidget *grid, bool columns)
{
    // With no current row, currentRow is -1, and the new row goes to the top.
    int row = grid->currentRow();
    if (row >= grid->rowCount())
        row = grid->rowCount() - 1;
    // Inserts after the current row: with three rows and row 1 current, the new row becomes row 2.
    // An empty grid gets row 0.
    const int at = grid->rowCount() == 0 ? 0 : row + 1;
    if (columns)
        AddColumnRow(at, QString(), Creator->GetDefaultTypeText(), QString(), false, false, false);
    else
        AddIndexRow(at, QString(), QString(), QStringLiteral("NON_UNIQUE"));
    grid->setCurrentCell(at, 0);
}

void TCreateTableDlg::DeleteRow(QTableWidget *grid, const QString &message)
{
    // An empty grid does nothing. Rows but no current row brings up the given message.
    if (grid->rowCount() == 0)
        return;
    if (grid->currentRow() < 0) {
        ShowInfoMessage(this, message);
        return;
    }
    grid->removeRow(grid->currentRow());
}

void TCreateTableDlg::InsertColumn()
{
    InsertRow(ui->grdColumns, true);
}

void TCreateTableDlg::DeleteColumn()
{
    DeleteRow(ui->grdColumns, QStringLiteral("Please select the COLUMN you want to delete."));
}

void TCreateTableDlg::InsertIndex()
{
    InsertRow(ui->grdIndexes, false);
}

void TCreateTableDlg::DeleteIndex()
{
    DeleteRow(ui->grdIndexes, QStringLiteral("Please select the INDEX you want to delete."));
}
