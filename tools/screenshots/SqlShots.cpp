// Shots of the SQL window (a query result and a script's messages on both sides), the
// create-table dialog designing a table and showing an existing one, and the text and log
// viewers.
#include "ShotRegistry.h"

#include "app/UDBConvertApp.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "db/UTableInfo.h"
#include "ddl/UTableCreator.h"
#include "platform/dbc/Connection.h"
#include "ui/db/UPanDBGrid.h"
#include "ui/db/UQueryRowModel.h"
#include "ui/sql/UCreateTableDlg.h"
#include "ui/sql/ULogViewerForm.h"
#include "ui/sql/USqlForm.h"
#include "ui/sql/USqlMessageForm.h"
#include "ui/sql/UTextViewerForm.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>

#include <stdexcept>

namespace {

// Northwind on the source side and a new Access file on the target side while the shot runs.
class TSqlSides
{
public:
    // Source first, then target. Each Connect disconnects before setting the file, so a side left
    // open earlier is reopened on the new database.
    explicit TSqlSides(TShotContext &Context)
    {
        Connect(SourceDBObjectFactory, Context.NorthwindPath());
        Connect(DestDBObjectFactory, Context.NewAccessFile(QStringLiteral("SqlShots.accdb")));
    }
    ~TSqlSides()
    {
        SourceDBObjectFactory->GetConnection()->disconnect();
        DestDBObjectFactory->GetConnection()->disconnect();
    }
    // Copying is deleted so the disconnects in the destructor run only once per shot.
    TSqlSides(const TSqlSides &) = delete;
    TSqlSides &operator=(const TSqlSides &) = delete;

private:
    static void Connect(TDBObjectFactory *Side, const QString &File)
    {
        Side->GetConnection()->disconnect();
        Side->GetConnection()->setDatabase(File);
        Side->GetConnection()->connect();
    }
};

// Each TSqlSides overwrites SqlShots.accdb, so this script can create Shippers again in every shot
// that runs it. Its last statement changes the phone of shipper 3.
const QString AccessScript = QStringLiteral(
    "create table Shippers (ShipperID integer primary key, CompanyName text(40), Phone text(24));\n"
    "insert into Shippers values (1, 'Speedy Express', '(503) 555-9831');\n"
    "insert into Shippers values (2, 'United Package', '(503) 555-3199');\n"
    "insert into Shippers values (3, 'Federal Shipping', '(503) 555-9931');\n"
    "update Shippers set Phone = '(503) 555-0000' where ShipperID = 3;");

// The SQL goes into the form's edtSql editor and is run through RunAndWait before the caller
// continues.
void RunIn(TSqlForm &Form, const QString &Sql)
{
    Form.findChild<QPlainTextEdit *>(QStringLiteral("edtSql"))->setPlainText(Sql);
    Form.RunAndWait();
}

// Before runs in the same form ahead of Sql, and an empty Before is skipped. For TargetQuery, the
// script first creates and fills Shippers in the new Access file, then the select shows those
// three rows.
void SqlShot(TShotContext &Context, TDBObjectFactory *Side, const QString &Sql, const QString &Name,
             const QString &Before = QString())
{
    TSqlForm form;
    form.SetDatabase(Side);
    form.resize(960, 600);
    if (!Before.isEmpty())
        RunIn(form, Before);
    RunIn(form, Sql);
    Context.Save(&form, Name);
}

void SourceQuery(TShotContext &Context)
{
    const TSqlSides sides(Context);
    SqlShot(Context, SourceDBObjectFactory,
            QStringLiteral("-- Orders shipped to France\nselect OrderID, CustomerID, OrderDate, ShipCity, Freight\n"
                           "  from Orders\n where ShipCountry = 'France'\n order by OrderDate"),
            QStringLiteral("sql-source-query"));
}

void SourceMessages(TShotContext &Context)
{
    const TSqlSides sides(Context);
    SqlShot(Context, SourceDBObjectFactory,
            QStringLiteral("update Products set UnitPrice = UnitPrice * 1.05 where Discontinued = 0;\n"
                           "insert into Categories (CategoryName) values ('Seasonal');\n"
                           "delete from no_such_table where 1 = 1;\n"
                           "update Products set UnitsInStock = 0;"),
            QStringLiteral("sql-source-messages"));
}

// The target file starts empty, so AccessScript is passed as Before to create the table the select
// reads.
void TargetQuery(TShotContext &Context)
{
    const TSqlSides sides(Context);
    SqlShot(Context, DestDBObjectFactory, QStringLiteral("select * from Shippers"), QStringLiteral("sql-target-query"),
            AccessScript);
}

void TargetMessages(TShotContext &Context)
{
    const TSqlSides sides(Context);
    // Here the script itself is the shot, so the picture shows the outcome of its five statements
    // rather than a result grid.
    SqlShot(Context, DestDBObjectFactory, AccessScript, QStringLiteral("sql-target-messages"));
}

// The creator is made from the type name "Access" alone, so the shots that use it need no
// connected sides.
std::unique_ptr<TTableCreator> AccessCreator()
{
    return TDBObjectFactory::CreateByRole<TTableCreator>(QStringLiteral("Access"), QStringLiteral("TableCreator"));
}

// A design under way on the Access side: key, several types, a unique index.
void FillDesign(TCreateTableDlg &Dialog)
{
    // The columns go in as name/type pairs. ContactName is given an empty type.
    Dialog.SetTableName(QStringLiteral("Suppliers Copy"));
    StringList columns;
    columns.addPair(QStringLiteral("SupplierID"), QStringLiteral("Integer"));
    columns.addPair(QStringLiteral("CompanyName"), QStringLiteral("Text(255)"));
    columns.addPair(QStringLiteral("ContactName"), QString());
    columns.addPair(QStringLiteral("Since"), QStringLiteral("DateTime"));
    columns.addPair(QStringLiteral("Balance"), QStringLiteral("Currency"));
    columns.addPair(QStringLiteral("Active"), QStringLiteral("YesNo"));
    columns.addPair(QStringLiteral("Notes"), QStringLiteral("Memo"));
    Dialog.SetColumns(columns);
    // FillColumns comes after SetColumns. The check below then finds row 0, SupplierID, in
    // grdColumns and marks it as the key.
    Dialog.FillColumns();
    auto *grid = Dialog.findChild<QTableWidget *>(QStringLiteral("grdColumns"));
    grid->item(0, TCreateTableDlg::clmPK)->setCheckState(Qt::Checked);
    Dialog.findChild<QTabWidget *>(QStringLiteral("pcTable"))->setCurrentIndex(0);
    auto *indexes = Dialog.findChild<QTableWidget *>(QStringLiteral("grdIndexes"));
    // InsertIndex must run first. Until row 0 exists in grdIndexes, item(0, …) has no cell to set.
    Dialog.InsertIndex();
    indexes->item(0, TCreateTableDlg::clmIndexName)->setText(QStringLiteral("ux_company"));
    indexes->item(0, TCreateTableDlg::clmColumns)->setText(QStringLiteral("CompanyName"));
    indexes->item(0, TCreateTableDlg::clmIndexType)->setText(QStringLiteral("UNIQUE"));
}

// creator is declared before the dialog, so the dialog, which only receives the raw pointer, is
// destroyed first. One run saves three pictures: tab 0, tab 1, and the dialog after
// ChangeView(true).
void CreateTableDesign(TShotContext &Context)
{
    const auto creator = AccessCreator();
    TCreateTableDlg dialog;
    dialog.SetTableCreator(creator.get());
    FillDesign(dialog);
    Context.Save(&dialog, QStringLiteral("create-table-design"));
    dialog.findChild<QTabWidget *>(QStringLiteral("pcTable"))->setCurrentIndex(1);
    Context.Save(&dialog, QStringLiteral("create-table-indexes"));
    dialog.ChangeView(true);
    Context.Save(&dialog, QStringLiteral("create-table-sql"));
}

// The creator is chosen by the connected source's type name, so the DDL matches the SQLite side.
// The dialog is made view-only before it is given the creator, the dictionary and the info for
// "Order Details".
void CreateTableView(TShotContext &Context)
{
    const TSqlSides sides(Context);
    const auto creator =
        TDBObjectFactory::CreateByRole<TTableCreator>(SourceDBObjectFactory->GetDBTypeName(), QStringLiteral("TableCreator"));
    const std::unique_ptr<TTableInfo> info =
        SourceDBObjectFactory->GetDictionary()->GetTableInfo(QString(), QStringLiteral("Order Details"));
    TCreateTableDlg dialog;
    dialog.SetViewOnly();
    dialog.SetTableCreator(creator.get());
    dialog.SetDictionary(SourceDBObjectFactory->GetDictionary());
    dialog.ShowTableInfo(*info);
    Context.Save(&dialog, QStringLiteral("create-table-view"));
}

// The design dialog is filled but never shown. Only its DesignSql text reaches the message form,
// next to the "Table created." message.
void SqlMessage(TShotContext &Context)
{
    const auto creator = AccessCreator();
    TCreateTableDlg dialog;
    dialog.SetTableCreator(creator.get());
    FillDesign(dialog);
    TSqlMessageForm form;
    form.ShowSqlMessage(QStringLiteral("Table created."), false);
    form.SetMessageSql(dialog.DesignSql());
    Context.Save(&form, QStringLiteral("sql-message"));
}

void TextViewers(TShotContext &Context)
{
    const TSqlSides sides(Context);
    TSqlForm form;
    form.SetDatabase(SourceDBObjectFactory);
    RunIn(form, QStringLiteral("select Notes, Photo from Employees"));
    // A query that does not end in a grid throws with the form's info text, instead of reading
    // cells from an empty model.
    if (!form.IsGridShown())
        throw std::runtime_error(form.GetInfoText().toStdString());
    TQueryRowModel *model = form.GetModel();
    TTextViewerForm memo;
    memo.SetText(model->CellText(0, 0));
    Context.Save(&memo, QStringLiteral("text-viewer-memo"));
    TTextViewerForm blob;
    // CellText gives the photo as hex digits, which fromHex turns back into bytes; "4142", for
    // example, becomes the two bytes 0x41 0x42.
    blob.SetBinary(QByteArray::fromHex(model->CellText(0, 1).toLatin1()));
    Context.Save(&blob, QStringLiteral("text-viewer-blob"));
    TLogViewerForm log;
    Context.Save(&log, QStringLiteral("log-viewer"));
}

// text-viewers saves three pictures and create-table-design saves three, so two registered names
// here differ from the file names they write.
const TShotRegistrar sourceQuery("sql-source-query", &SourceQuery);
const TShotRegistrar sourceMessages("sql-source-messages", &SourceMessages);
const TShotRegistrar targetQuery("sql-target-query", &TargetQuery);
const TShotRegistrar targetMessages("sql-target-messages", &TargetMessages);
const TShotRegistrar createTableDesign("create-table-design", &CreateTableDesign);
const TShotRegistrar createTableView("create-table-view", &CreateTableView);
const TShotRegistrar sqlMessage("sql-message", &SqlMessage);
const TShotRegistrar textViewers("text-viewers", &TextViewers);

} // namespace
