// The object browser of one database side.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TDBDictionary;
class TDBObjectFactory;

// Shows a logged-on database as a tree: the database, under it "Tables" and "Views", under those
// the names. It works over controls its owner (the main window) made and keeps: the tree, the
// schema label and combo (shown only for databases with schemas) and the tree's popup menu, into
// which it inserts "Refresh", "Create Table", "Drop Table", "View Table Struct" and
// "View Table Data" at the top. A double-click on a node and "View Table Data" call the
// view-data callback; what it shows is the owner's business.
class TDBObjectView : public QObject
{
    Q_OBJECT

public:
    using TViewData = std::function<void()>;

    // The controls stay the owner's; popup may be null (then the view has no menu of its own).
    TDBObjectView(QTreeWidget *tree, QLabel *schemaLabel, QComboBox *schemaCombo, QMenu *popup,
                  QObject *parent = nullptr);
    ~TDBObjectView() override;

    void SetViewData(TViewData viewData) { ViewData = std::move(viewData); }

    // Shows factory's database (not owned) and enables the popup items.
    void Load(TDBObjectFactory *factory);
    // Empties the tree and the schema combo and disables the popup items.
    void Clear();
    // Rebuilds the lists of tables and views from the database.
    void Refresh();
    QString GetSchema() const;
    // The selected table's name; empty when no table is selected.
    QString GetSelectedTable() const;
    // The selected table's or view's name; empty when neither is selected.
    QString GetSelectedObject() const;

    QAction *GetRefreshAction() const { return actRefresh; }
    QAction *GetCreateTableAction() const { return actCreateTable; }
    QAction *GetDropTableAction() const { return actDropTable; }
    QAction *GetViewTableStructAction() const { return actViewTableStruct; }
    QAction *GetViewTableDataAction() const { return actViewTableData; }

    // Tree images, by node kind.
    enum TNodeImage { imgDatabase = 0, imgTables, imgViews, imgTable, imgView };

private:
    void CreateActions();
    void SetActionsEnabled(bool enabled);
    void FillSchemas();
    void SchemaChanged();
    void SelectionChanged();
    void CreateTable();
    void DropTable();
    void ViewTableStruct();
    void CallViewData();
    void ShowPopup(const QPoint &position);
    // The selected node of level 2 under parentNode (null: under either group).
    QTreeWidgetItem *SelectedLeaf(const QTreeWidgetItem *parentNode) const;
    // "Please select a table." when no table is selected; the name otherwise.
    QString RequireSelectedTable();
    // Shows an error of the database and keeps the tree as it is.
    void ShowError(const QString &message) const;

    QTreeWidget *Tree;
    QLabel *SchemaLabel;
    QComboBox *SchemaCombo;
    QMenu *Popup;
    TViewData ViewData;
    TDBObjectFactory *Factory = nullptr;
    TDBDictionary *Dictionary = nullptr;
    QTreeWidgetItem *RootNode = nullptr;
    QTreeWidgetItem *TablesNode = nullptr;
    QTreeWidgetItem *ViewsNode = nullptr;
    QAction *actRefresh = nullptr;
    QAction *actCreateTable = nullptr;
    QAction *actDropTable = nullptr;
    QAction *actViewTableStruct = nullptr;
    QAction *actViewTableData = nullptr;
};
