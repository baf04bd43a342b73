/*
 * Drives a tree of one database's tables and views, together with a schema picker and a popup
 * menu, all of which the caller supplies. Load binds a side's dictionary, fills the schema combo
 * and builds the root, Tables and Views nodes. Refresh then re-reads the object names for the
 * current schema, and Clear unbinds everything. Of the five actions, drop and view-struct need a
 * selected table leaf, create runs the table-creation command with the dialog callbacks, and
 * view-data forwards to ViewData. The actions stay disabled until Load.
 */
#include "ui/db/UDBObjectView.h"

#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "db/UTableInfo.h"
#include "db/UUniSqlExecutor.h"
#include "ddl/UCreateTableCommand.h"
#include "ddl/UNewTableCreator.h"
#include "ddl/UTableCreator.h"
#include "ui/db/UCreateTableWindow.h"
#include "ui/db/UUiMessages.h"
#include "util/Exception.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTreeWidget>

namespace {

// Restores the cursor however a refresh ends.
class TWaitCursor
{
public:
    // The override cursor lasts exactly for the object's scope, so an exception inside Refresh
    // still restores it.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

QIcon NodeIcon(TDBObjectView::TNodeImage image)
{
    QStyle *style = QApplication::style();
    switch (image) {
    case TDBObjectView::imgDatabase:
        return style->standardIcon(QStyle::SP_DriveHDIcon);
    case TDBObjectView::imgTables:
    case TDBObjectView::imgViews:
        return style->standardIcon(QStyle::SP_DirIcon);
    case TDBObjectView::imgTable:
        return style->standardIcon(QStyle::SP_FileIcon);
    case TDBObjectView::imgView:
        return style->standardIcon(QStyle::SP_FileLinkIcon);
    }
    return QIcon();
}

QTreeWidgetItem *NewNode(QTreeWidgetItem *parent, const QString &text, TDBObjectView::TNodeImage image)
{
    auto *node = new QTreeWidgetItem(parent, QStringList{text});
    node->setIcon(0, NodeIcon(image));
    return node;
}

} // namespace

TDBObjectView::TDBObjectView(QTreeWidget *tree, QLabel *schemaLabel, QComboBox *schemaCombo, QMenu *popup,
                             QObject *parent)
    : QObject(parent), Tree(tree), SchemaLabel(schemaLabel), SchemaCombo(schemaCombo), Popup(popup)
{
    Tree->setHeaderHidden(true);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Tree, &QTreeWidget::itemSelectionChanged, this, &TDBObjectView::SelectionChanged);
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Only a leaf two levels below the root, which is a table or a view, triggers view-data on
        // double click; the root and group nodes do not.
        if (item != nullptr && item->parent() != nullptr && item->parent()->parent() != nullptr)
            CallViewData();
    });
    connect(Tree, &QWidget::customContextMenuRequested, this, &TDBObjectView::ShowPopup);
    connect(SchemaCombo, &QComboBox::currentTextChanged, this, &TDBObjectView::SchemaChanged);
    CreateActions();
    SetActionsEnabled(false);
}

TDBObjectView::~TDBObjectView() = default;

void TDBObjectView::CreateActions()
{
    auto make = [this](const QString &text, const QString &hint, const QString &name) {
        auto *action = new QAction(text, this);
        action->setObjectName(name);
        // An action without a hint uses its text as the tooltip, while its status tip stays empty.
        action->setToolTip(hint.isEmpty() ? text : hint);
        action->setStatusTip(hint);
        return action;
    };
    actRefresh = make(QStringLiteral("Refresh"), QStringLiteral("Refresh Object Tree"), QStringLiteral("actRefresh"));
    actCreateTable = make(QStringLiteral("Create Table"), QStringLiteral("Create New Table"),
                          QStringLiteral("actCreateTable"));
    actDropTable = make(QStringLiteral("Drop Table"), QStringLiteral("Drop Table"), QStringLiteral("actDropTable"));
    actViewTableStruct = make(QStringLiteral("View Table Struct"), QString(), QStringLiteral("actViewTableStruct"));
    actViewTableData = make(QStringLiteral("View Table Data"), QString(), QStringLiteral("actViewTableData"));
    connect(actRefresh, &QAction::triggered, this, &TDBObjectView::Refresh);
    connect(actCreateTable, &QAction::triggered, this, &TDBObjectView::CreateTable);
    connect(actDropTable, &QAction::triggered, this, &TDBObjectView::DropTable);
    connect(actViewTableStruct, &QAction::triggered, this, &TDBObjectView::ViewTableStruct);
    connect(actViewTableData, &QAction::triggered, this, &TDBObjectView::CallViewData);
    if (Popup != nullptr) {
        // These actions go before any actions the popup already holds, with a separator between
        // them; an empty popup gets them alone.
        QAction *first = Popup->actions().isEmpty() ? nullptr : Popup->actions().constFirst();
        const QList<QAction *> own{actRefresh, actCreateTable, actDropTable, actViewTableStruct, actViewTableData};
        Popup->insertActions(first, own);
        if (first != nullptr)
            Popup->insertSeparator(first);
    }
}

void TDBObjectView::SetActionsEnabled(bool enabled)
{
    for (QAction *action : {actRefresh, actCreateTable, actDropTable, actViewTableStruct, actViewTableData})
        action->setEnabled(enabled);
    // After enabling everything, the selection rule is applied again, so drop and view-struct stay
    // off until a table is selected.
    if (enabled)
        SelectionChanged();
}

void TDBObjectView::Load(TDBObjectFactory *factory)
{
    Factory = factory;
    Dictionary = factory->GetDictionary();
    // Schemas are filled before the tree is built, so GetSchema already returns the default schema
    // when Refresh runs.
    FillSchemas();
    Tree->clear();
    // Root, Tables and Views are rebuilt here; Refresh later replaces only the children of the two
    // groups.
    RootNode = new QTreeWidgetItem(Tree, QStringList{Dictionary->GetDatabaseName()});
    RootNode->setIcon(0, NodeIcon(imgDatabase));
    TablesNode = NewNode(RootNode, QStringLiteral("Tables"), imgTables);
    ViewsNode = NewNode(RootNode, QStringLiteral("Views"), imgViews);
    Refresh();
    SetActionsEnabled(true);
}

void TDBObjectView::FillSchemas()
{
    const bool schemas = Dictionary->SupportsSchemas();
    SchemaLabel->setVisible(schemas);
    SchemaCombo->setVisible(schemas);
    // Signals are blocked while the combo is refilled, so SchemaChanged does not refresh against a
    // half-built combo or the old tree.
    const QSignalBlocker blocker(SchemaCombo);
    SchemaCombo->clear();
    // Without schema support the combo stays empty and hidden, and GetSchema passes an empty
    // string to the dictionary.
    if (!schemas)
        return;
    SchemaCombo->addItems(Dictionary->GetSchemas());
    SchemaCombo->setCurrentText(Dictionary->GetDefaultSchema());
    SchemaCombo->setEnabled(true);
}

void TDBObjectView::Refresh()
{
    // Refresh does nothing before Load or after Clear.
    if (Dictionary == nullptr || TablesNode == nullptr)
        return;
    try {
        const TWaitCursor wait;
        const QString schema = GetSchema();
        // Both lists are read before any node is removed, so a failed read leaves the previous
        // tree in place.
        const QStringList tables = Dictionary->GetTables(schema);
        const QStringList views = Dictionary->GetViews(schema);
        qDeleteAll(TablesNode->takeChildren());
        qDeleteAll(ViewsNode->takeChildren());
        for (const QString &table : tables)
            NewNode(TablesNode, table, imgTable);
        for (const QString &view : views)
            NewNode(ViewsNode, view, imgView);
    } catch (const Exception &e) {
        ShowError(e.message());
    }
    // Expansion and scrolling run both after success and after a shown error.
    RootNode->setExpanded(true);
    TablesNode->setExpanded(true);
    ViewsNode->setExpanded(true);
    Tree->scrollToTop();
}

void TDBObjectView::SchemaChanged()
{
    if (RootNode == nullptr || Dictionary == nullptr)
        return;
    // The root node takes the schema's name in place of the database name that Load gave it.
    RootNode->setText(0, SchemaCombo->currentText());
    Refresh();
}

void TDBObjectView::Clear()
{
    {
        const QSignalBlocker blocker(SchemaCombo);
        SchemaCombo->clear();
    }
    Tree->clear();
    // QTreeWidget::clear deletes the items, so the node pointers are reset rather than left
    // pointing at freed items.
    RootNode = TablesNode = ViewsNode = nullptr;
    Factory = nullptr;
    Dictionary = nullptr;
    SetActionsEnabled(false);
}

QString TDBObjectView::GetSchema() const
{
    return SchemaCombo->currentText();
}

QTreeWidgetItem *TDBObjectView::SelectedLeaf(const QTreeWidgetItem *parentNode) const
{
    const QList<QTreeWidgetItem *> selected = Tree->selectedItems();
    if (selected.isEmpty() || RootNode == nullptr)
        return nullptr;
    QTreeWidgetItem *node = selected.constFirst();
    QTreeWidgetItem *group = node->parent();
    // A leaf must be a child of a direct child of the root, that is, of Tables or Views, and when
    // parentNode is given it must sit under that group. Only the first selected item counts.
    if (group == nullptr || group->parent() != RootNode)
        return nullptr;
    if (parentNode != nullptr && group != parentNode)
        return nullptr;
    return node;
}

QString TDBObjectView::GetSelectedTable() const
{
    const QTreeWidgetItem *node = SelectedLeaf(TablesNode);
    return node != nullptr ? node->text(0) : QString();
}

QString TDBObjectView::GetSelectedObject() const
{
    const QTreeWidgetItem *node = SelectedLeaf(nullptr);
    return node != nullptr ? node->text(0) : QString();
}

void TDBObjectView::SelectionChanged()
{
    const QString table = GetSelectedTable();
    const bool loaded = Dictionary != nullptr;
    // Both table actions need a loaded dictionary and a selected table, so selecting a view
    // disables them.
    actDropTable->setEnabled(loaded && !table.isEmpty());
    actViewTableStruct->setEnabled(loaded && !table.isEmpty());
}

QString TDBObjectView::RequireSelectedTable()
{
    const QString table = GetSelectedTable();
    // An empty result tells the caller to stop, and the user has already been told why.
    if (table.isEmpty())
        ShowInfoMessage(Tree, QStringLiteral("Please select a table."));
    return table;
}

void TDBObjectView::CreateTable()
{
    if (Factory == nullptr)
        return;
    try {
        TNewTableCreator creator(Factory, CreateTableDialogFor(Tree));
        creator.Execute();
    } catch (const Exception &e) {
        ShowError(e.message());
    }
    // The tree is refreshed even when creation failed or was cancelled.
    Refresh();
}

void TDBObjectView::DropTable()
{
    const QString table = RequireSelectedTable();
    if (table.isEmpty())
        return;
    if (!ConfirmMessage(Tree, QStringLiteral("Drop table ") + table + QLatin1Char('?')))
        return;
    try {
        // The drop statement comes from the dictionary for the current schema and runs through the
        // side's executor; a failure skips the refresh.
        Factory->GetSqlExecutor()->Execute(Dictionary->GetDropTableSql(GetSchema(), table));
    } catch (const Exception &e) {
        ShowError(e.message());
        return;
    }
    Refresh();
}

void TDBObjectView::ViewTableStruct()
{
    const QString table = RequireSelectedTable();
    if (table.isEmpty())
        return;
    try {
        const std::unique_ptr<TTableInfo> info = Dictionary->GetTableInfo(GetSchema(), table);
        // A table creator for the side's type is built by role and kept alive until the dialog
        // closes, because the request holds only its raw pointer.
        const auto creator =
            TDBObjectFactory::CreateByRole<TTableCreator>(Factory->GetDBTypeName(), QStringLiteral("TableCreator"));
        TCreateTableDialogRequest request;
        request.Creator = creator.get();
        request.Dictionary = Dictionary;
        request.Schema = GetSchema();
        request.TableName = table;
        request.TableInfo = info.get();
        // View mode changes nothing; the design the dialog reports is not used.
        TTableInfo design;
        ShowCreateTableDialog(Tree, request, design, true);
    } catch (const Exception &e) {
        ShowError(e.message());
    }
}

void TDBObjectView::CallViewData()
{
    if (ViewData)
        ViewData();
}

void TDBObjectView::ShowPopup(const QPoint &position)
{
    if (Popup != nullptr)
        Popup->exec(Tree->viewport()->mapToGlobal(position));
}

void TDBObjectView::ShowError(const QString &message) const
{
    ShowErrorMessage(Tree, message);
}
