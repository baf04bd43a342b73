// Shots of the wizard's source and destination pages on Northwind: the table page with its
// preview, the query page after "Show Data", the table-set page with views shown, the
// destination table page with its column map and update key, the create-table dialog, and
// the schema page of Tables To Tables.
#include "ShotRegistry.h"

#include "app/UDBConvertApp.h"
#include "db/UDBObjectFactory.h"
#include "platform/dbc/Connection.h"
#include "ui/wizard/UConvertWizard.h"
#include "ui/wizard/UWizardDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <accessdb/Writer.h>

#include <memory>

namespace {

// Northwind as the source and a new Access file holding an empty Orders table as the target,
// both published sides connected while the shot runs.
class TWizardSides
{
public:
    explicit TWizardSides(TShotContext &Context)
    {
        const QString target = Context.NewAccessFile(QStringLiteral("Wizard.accdb"));
        {
            using accessdb::ColumnType;
            auto writer = accessdb::Writer::open(target.toStdString());
            writer->createTable({"Orders",
                                 {{"OrderID", ColumnType::Long},
                                  {"CustomerID", ColumnType::Text, 5},
                                  {"EmployeeID", ColumnType::Long},
                                  {"OrderDate", ColumnType::DateTime},
                                  {"ShipName", ColumnType::Text, 40},
                                  {"ShipCity", ColumnType::Text, 15},
                                  {"Freight", ColumnType::Currency}},
                                 {}});
            writer->createTable({"Shippers", {{"ShipperID", ColumnType::Long}, {"CompanyName", ColumnType::Text, 40}}, {}});
            writer->commit();
        }
        SourceDBObjectFactory->GetConnection()->setDatabase(Context.NorthwindPath());
        SourceDBObjectFactory->GetConnection()->connect();
        DestDBObjectFactory->GetConnection()->setDatabase(target);
        DestDBObjectFactory->GetConnection()->connect();
    }
    ~TWizardSides()
    {
        SourceDBObjectFactory->GetConnection()->disconnect();
        DestDBObjectFactory->GetConnection()->disconnect();
    }
};

template <class T> T *Find(QWidget *Page, const char *Name)
{
    return Page->findChild<T *>(QLatin1String(Name));
}

void Click(QWidget *Page, const char *Name)
{
    Find<QAbstractButton>(Page, Name)->click();
    QApplication::processEvents();
}

// The wizard of ConvertType with its first page on screen.
std::unique_ptr<TConvertWizard> OpenWizard(const QString &ConvertType)
{
    std::unique_ptr<TConvertWizard> wizard = TConvertWizard::Create(ConvertType);
    wizard->Pages().front()->show();
    return wizard;
}

void TablePages(TShotContext &Context)
{
    TWizardSides sides(Context);
    auto wizard = OpenWizard(QStringLiteral("TableToTable"));
    TWizardDlg *source = wizard->Pages().at(0);
    Find<QComboBox>(source, "cbbSourceTable")->setCurrentText(QStringLiteral("Orders"));
    Context.Save(source, QStringLiteral("wizard-table-source"));
    Click(source, "btnNext");
    TWizardDlg *dest = wizard->Pages().at(1);
    Find<QComboBox>(dest, "cbbLoadType")->setCurrentText(QStringLiteral("Update"));
    Find<QComboBox>(dest, "cbbUpdateKey")->setCurrentText(QStringLiteral("OrderID"));
    Context.Save(dest, QStringLiteral("wizard-table-dest"));

    // A source table the target lacks: "Create New Table" shows the statement it will run.
    Click(dest, "btnBack");
    Find<QComboBox>(source, "cbbSourceTable")->setCurrentText(QStringLiteral("Customers"));
    Click(source, "btnNext");
    Context.SaveNextDialog(QStringLiteral("wizard-create-table"), dest);
    Click(dest, "btnNewTable");
}

void QueryPage(TShotContext &Context)
{
    TWizardSides sides(Context);
    auto wizard = OpenWizard(QStringLiteral("QueryToTable"));
    TWizardDlg *source = wizard->Pages().at(0);
    Find<QPlainTextEdit>(source, "edtSql")
        ->setPlainText(QStringLiteral("select o.OrderID, c.CompanyName, o.OrderDate, o.Freight\n"
                                      "from Orders o\n"
                                      "join Customers c on c.CustomerID = o.CustomerID\n"
                                      "where o.Freight > 50"));
    Click(source, "btnGetFields");
    Context.Save(source, QStringLiteral("wizard-query-source"));
    Click(source, "btnNext");
    Context.Save(wizard->Pages().at(1), QStringLiteral("wizard-query-dest"));
}

void TableSetPages(TShotContext &Context)
{
    TWizardSides sides(Context);
    auto wizard = OpenWizard(QStringLiteral("TableSetToTableSet"));
    TWizardDlg *source = wizard->Pages().at(0);
    Find<QCheckBox>(source, "chkShowViews")->click();
    Context.Save(source, QStringLiteral("wizard-tableset-source"));
    Click(source, "btnNext");
    Context.Save(wizard->Pages().at(1), QStringLiteral("wizard-tableset-dest"));
}

void SimilarTablesDest(TShotContext &Context)
{
    TWizardSides sides(Context);
    auto wizard = OpenWizard(QStringLiteral("TableSetToTable"));
    TWizardDlg *source = wizard->Pages().at(0);
    Click(source, "btnSelectNone");
    Context.Save(source, QStringLiteral("wizard-similar-source"));
}

const TShotRegistrar tablePages("wizard-table-pages", &TablePages);
const TShotRegistrar queryPage("wizard-query-pages", &QueryPage);
const TShotRegistrar tableSetPages("wizard-tableset-pages", &TableSetPages);
const TShotRegistrar similarSource("wizard-similar-source", &SimilarTablesDest);

} // namespace
