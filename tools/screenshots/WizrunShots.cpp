// Shots of the wizard's mapping and run pages on Northwind: the "Map Fields" dialog of Orders,
// the summary page with its preview and options (also in "Part" mode), the tables map of a
// tables-to-tables session, and the run page after converting Orders into a new Access file.
#include "ShotRegistry.h"

#include "app/UDBConvertApp.h"
#include "db/UDBObjectFactory.h"
#include "platform/dbc/Connection.h"
#include "session/UConvertSession.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/URttiUtil.h"
#include "util/StringList.h"
#include "session/options/USourceOptions.h"
#include "session/options/UConvertMiscOptions.h"
#include "session/options/UConvertRowsSelectOptions.h"
#include "session/options/UDestOptions.h"
#include "ui/wizard/UConvertDlg.h"
#include "ui/wizard/UConvertExecuteUIPackage.h"
#include "ui/wizard/UConvertWizard.h"
#include "ui/wizard/USummaryDlg.h"
#include "ui/wizard/UWizardDlg.h"
#include "ui/wizard/UConvertMiscController.h"
#include "ui/wizard/UConvertMiscUIPackage.h"
#include "ui/wizard/UConvertRowsSelectController.h"
#include "ui/wizard/UConvertRowsSelectUIPackage.h"
#include "ui/wizard/UConvertSessionExecuteController.h"
#include "ui/wizard/UFieldsMapper.h"
#include "ui/wizard/UGridPreviewController.h"
#include "ui/wizard/UGridPreviewUIPackage.h"
#include "ui/wizard/UMapFieldsDlg.h"
#include "ui/wizard/UMapRunClassInit.h"
#include "ui/wizard/UOutputDlg.h"
#include "ui/wizard/UPreviewSummaryDlg.h"
#include "ui/wizard/UTableFieldMapController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QSpinBox>
#include <accessdb/Writer.h>

#include <memory>

namespace {

// Northwind and a new Access file holding an empty Orders table, both published sides
// connected, and a Table To Table session of Orders into it.
class TOrdersSession
{
public:
    // The inner block ends the writer's life after its commit, before the destination connection
    // opens the same file. The session file is written only after both connections are open, then
    // loaded, so Source and Dest point into the loaded session.
    explicit TOrdersSession(TShotContext &Context)
    {
        RegisterMapRunClasses();
        const QString target = Context.NewAccessFile(QStringLiteral("Orders.mdb"));
        {
            using accessdb::ColumnType;
            auto writer = accessdb::Writer::open(target.toStdString());
            // An empty Orders table of fourteen columns; the third value of a text column is its
            // size, for example 5 for CustomerID.
            writer->createTable({"Orders",
                                 {{"OrderID", ColumnType::Long},
                                  {"CustomerID", ColumnType::Text, 5},
                                  {"EmployeeID", ColumnType::Long},
                                  {"OrderDate", ColumnType::DateTime},
                                  {"RequiredDate", ColumnType::DateTime},
                                  {"ShippedDate", ColumnType::DateTime},
                                  {"ShipVia", ColumnType::Long},
                                  {"Freight", ColumnType::Currency},
                                  {"ShipName", ColumnType::Text, 40},
                                  {"ShipAddress", ColumnType::Text, 60},
                                  {"ShipCity", ColumnType::Text, 15},
                                  {"ShipRegion", ColumnType::Text, 15},
                                  {"ShipPostalCode", ColumnType::Text, 10},
                                  {"ShipCountry", ColumnType::Text, 15}},
                                 {}});
            writer->commit();
        }
        SourceDBObjectFactory->GetConnection()->setDatabase(Context.NorthwindPath());
        SourceDBObjectFactory->GetConnection()->connect();
        DestDBObjectFactory->GetConnection()->setDatabase(target);
        DestDBObjectFactory->GetConnection()->connect();
        // The session is an INI-style [Load] section with CRLF line endings; Truncate overwrites
        // an orders.uld left in the work folder, and %1 puts the log next to it.
        const QString file = Context.WorkFile(QStringLiteral("orders.uld"));
        QFile session(file);
        session.open(QIODevice::WriteOnly | QIODevice::Truncate);
        session.write(QStringLiteral("[Load]\r\nConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n"
                                     "SourceTable=Orders\r\nDestTable=Orders\r\nLoadType=0\r\nErrorsToAllow=0\r\n"
                                     "LogFile=%1\r\n")
                          .arg(Context.WorkFile(QStringLiteral("orders.log")))
                          .toUtf8());
        session.close();
        // LoadSession's result is released and rewrapped as a std::unique_ptr<TObject>, the form
        // CastTo takes, which hands ownership back as a TConvertSession.
        Session = TRttiUtil::CastTo<TConvertSession>(
            std::unique_ptr<TObject>(CurrentSessionObjectFactory->LoadSession(file).release()));
        // These option objects are owned by Session, so both pointers are usable only while
        // Session is alive.
        Source = Session->GetCurrentSourceOptions();
        Dest = Session->GetCurrentDestOptions();
    }
    // Teardown runs in reverse: the session goes first, while both connections are still open.
    ~TOrdersSession()
    {
        Session.reset();
        SourceDBObjectFactory->GetConnection()->disconnect();
        DestDBObjectFactory->GetConnection()->disconnect();
    }

    // Owns the loaded Table To Table session of Orders into Orders.
    std::unique_ptr<TConvertSession> Session;
    TSourceOptions *Source = nullptr;
    TDestOptions *Dest = nullptr;
};

// The step list of a Table To Table wizard with step Index highlighted.
void ShowSteps(TWizardDlg &Page, int Index)
{
    // Steps are indexed in the order they are added: Source 0, Target 1, Summary 2, Convert 3, so
    // the summary shot passes 2 and the run shot passes 3.
    StringList steps;
    steps.setValue(QStringLiteral("Source"), QStringLiteral("Open Source"));
    steps.setValue(QStringLiteral("Target"), QStringLiteral("Set Target"));
    steps.setValue(QStringLiteral("Summary"), QStringLiteral("Summary"));
    steps.setValue(QStringLiteral("Convert"), QStringLiteral("Convert Data"));
    Page.SetSteps(steps, Index);
}

// The automatic column map of Orders, saved into the session's options.
void MapOrders(TOrdersSession &Orders)
{
    // Both objects are locals: SaveOptions writes the map into the session's options before they
    // are destroyed, which is why later pages still see the map.
    TTableFieldMapController map;
    TFieldsMapper mapper;
    map.SetSourceOptions(Orders.Source);
    map.SetDestOptions(Orders.Dest);
    mapper.SetController(&map);
    // The mapper is attached to the controller before the automatic map is built, the same order
    // MapFields uses.
    map.ResetAndAutoMap();
    map.SaveOptions();
}

// Unlike MapOrders, the map is left unsaved: the shot needs only the dialog, and orders is
// destroyed when the function returns.
void MapFields(TShotContext &Context)
{
    TOrdersSession orders(Context);
    TTableFieldMapController controller;
    controller.SetSourceOptions(orders.Source);
    controller.SetDestOptions(orders.Dest);
    TFieldsMapper mapper;
    mapper.SetController(&controller);
    controller.ResetAndAutoMap();
    mapper.GetDialog()->setWindowTitle(QStringLiteral("Map Fields - Orders"));
    mapper.GetDialog()->resize(760, 460);
    Context.Save(mapper.GetDialog(), QStringLiteral("wizrun-map-fields"));
}

// The summary page with its controllers on the session; Part shows the row fields.
void Summary(TShotContext &Context, bool Part, const QString &Name)
{
    // orders outlives the page and controllers below, so the option pointers they are given stay
    // valid until Context.Save returns.
    TOrdersSession orders(Context);
    MapOrders(orders);

    TPreviewSummaryDlg page;
    ShowSteps(page, 2);
    TGridPreviewUIPackage previewPackage;
    TConvertRowsSelectUIPackage rowsPackage;
    TConvertMiscUIPackage miscPackage;
    // Every package binds to the same page before any controller is attached to it.
    for (TUIPackage *package : std::initializer_list<TUIPackage *>{&previewPackage, &rowsPackage, &miscPackage})
        package->BindControls(&page);
    TGridPreviewController preview;
    preview.SetSourceOptions(orders.Source);
    preview.SetDestOptions(orders.Dest);
    preview.SetUIPackage(&previewPackage);
    preview.LoadOptions();
    TConvertRowsSelectController rows;
    rows.SetOptions(orders.Session->GetRowsSelectOptions());
    rows.SetUIPackage(&rowsPackage);
    TConvertMiscController misc;
    misc.SetOptions(orders.Session->GetMiscOptions());
    misc.SetUIPackage(&miscPackage);
    misc.LoadOptions();
    // The summary is filled after the preview and misc controllers have loaded their options.
    page.ShowSummary(orders.Session.get());
    // The row fields are set after ShowSummary, so these values are the ones in the picture: 500
    // rows after skipping 20, with index 1 of the combo.
    if (Part) {
        rowsPackage.cbbConvertRows->setCurrentIndex(1);
        rowsPackage.edtConvertRows->setValue(500);
        rowsPackage.edtSkipRows->setValue(20);
    }
    page.resize(900, 640);
    Context.Save(&page, Name);
}

void SummaryAll(TShotContext &Context)
{
    Summary(Context, false, QStringLiteral("wizrun-summary"));
}

void SummaryPart(TShotContext &Context)
{
    Summary(Context, true, QStringLiteral("wizrun-summary-part"));
}

void RunPage(TShotContext &Context)
{
    TOrdersSession orders(Context);
    MapOrders(orders);
    // The page is shown before BeginRun, and Run executes between BeginRun and EndRun, so the
    // saved picture is the page as it stands once the conversion has finished.
    TOutputDlg page;
    ShowSteps(page, 3);
    TConvertExecuteUIPackage package;
    package.BindControls(&page);
    TConvertSessionExecuteController controller;
    controller.SetOptions(orders.Session.get());
    controller.SetUIPackage(&package);
    page.resize(900, 600);
    page.show();
    page.BeginRun();
    controller.Run();
    page.EndRun();
    Context.Save(&page, QStringLiteral("wizrun-run-page"));
}

// Tables To Tables over every Northwind table into a new Access file: the tables map, the
// summary, the run page after the run (tables created), and the map showing the created tables.
void TablesToTables(TShotContext &Context)
{
    // No TOrdersSession here: the wizard built from the "TableSetToTableSet" name drives its own
    // pages, and only the two connections are set up by hand.
    RegisterMapRunClasses();
    SourceDBObjectFactory->GetConnection()->setDatabase(Context.NorthwindPath());
    SourceDBObjectFactory->GetConnection()->connect();
    DestDBObjectFactory->GetConnection()->setDatabase(Context.NewAccessFile(QStringLiteral("Northwind.accdb")));
    DestDBObjectFactory->GetConnection()->connect();
    {
        // The wizard lives in this block so it is destroyed before the connections are closed
        // below.
        std::unique_ptr<TConvertWizard> wizard = TConvertWizard::Create(QStringLiteral("TableSetToTableSet"));
        const std::vector<TWizardDlg *> &pages = wizard->Pages();
        pages.front()->show();
        // Next on pages 0 and 1 moves the wizard two steps forward; processEvents after each click
        // lets the queued events run before the next button is looked up.
        for (int page = 0; page < 2; ++page) {
            pages.at(size_t(page))->findChild<QAbstractButton *>(QStringLiteral("btnNext"))->click();
            QApplication::processEvents();
        }
        // After the two Next clicks the wizard is on pages.at(2), the tables map.
        pages.at(2)->resize(900, 600);
        Context.Save(pages.at(2), QStringLiteral("wizrun-tables-map"));
        // The summary and run pages are reached through the wizard's accessors rather than through
        // the pages list.
        pages.at(2)->findChild<QAbstractButton *>(QStringLiteral("btnNext"))->click();
        QApplication::processEvents();
        Context.Save(wizard->SummaryPage(), QStringLiteral("wizrun-tables-summary"));
        // As the heading comment states, the run page is captured after the run that creates the
        // tables.
        wizard->SummaryPage()->findChild<QAbstractButton *>(QStringLiteral("btnNext"))->click();
        QApplication::processEvents();
        wizard->RunPage()->resize(900, 640);
        Context.Save(wizard->RunPage(), QStringLiteral("wizrun-tables-run-page"));
        wizard->RunPage()->findChild<QAbstractButton *>(QStringLiteral("btnBack"))->click();
        QApplication::processEvents();
        // Back from the run page leads to the summary; the map is one further back.
        wizard->SummaryPage()->findChild<QAbstractButton *>(QStringLiteral("btnBack"))->click();
        QApplication::processEvents();
        Context.Save(pages.at(2), QStringLiteral("wizrun-tables-map-after-run"));
    }
    SourceDBObjectFactory->GetConnection()->disconnect();
    DestDBObjectFactory->GetConnection()->disconnect();
}

// main selects shots by name prefix, so a filter of "wizrun-summary" takes both wizrun-summary and
// wizrun-summary-part, while "wizrun-tables" takes only this shot.
const TShotRegistrar tablesToTables("wizrun-tables", &TablesToTables);
const TShotRegistrar mapFields("wizrun-map-fields", &MapFields);
const TShotRegistrar summary("wizrun-summary", &SummaryAll);
const TShotRegistrar summaryPart("wizrun-summary-part", &SummaryPart);
const TShotRegistrar runPage("wizrun-run-page", &RunPage);

} // namespace
