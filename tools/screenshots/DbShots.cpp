// Shots of the database windows: the logon dialog's two pages, a data view of Northwind and the
// database information dialog.
#include "ShotRegistry.h"

#include "app/UDBConvertApp.h"
#include "db/UDBObjectFactory.h"
#include "platform/dbc/Connection.h"
#include "ui/db/UDBInfoDlg.h"
#include "ui/db/UDBLogonPage.h"
#include "ui/db/UDBToDBLogonForm.h"
#include "ui/db/UViewDataForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Both sides connected: Northwind as the source, a new Access file as the target; disconnected
// again when the shot is done, so every shot starts logged off.
class TLoggedOn
{
public:
    explicit TLoggedOn(TShotContext &Context)
    {
        Connect(SourceDBObjectFactory, Context.NorthwindPath());
        Connect(DestDBObjectFactory, Context.NewAccessFile(QStringLiteral("Target.accdb")));
    }
    ~TLoggedOn()
    {
        SourceDBObjectFactory->GetConnection()->disconnect();
        DestDBObjectFactory->GetConnection()->disconnect();
    }
    TLoggedOn(const TLoggedOn &) = delete;
    TLoggedOn &operator=(const TLoggedOn &) = delete;

private:
    static void Connect(TDBObjectFactory *Side, const QString &File)
    {
        Side->GetConnection()->disconnect();
        Side->GetConnection()->setDatabase(File);
        Side->GetConnection()->connect();
    }
};

// The logon dialog as a person fills it: the page's file typed in and Connect pressed.
void LogonPage(TShotContext &Context, int PageIndex, const QString &Name)
{
    TDBToDBLogonForm form;
    TDBLogonPage *page = PageIndex == 0 ? form.GetSourcePage() : form.GetTargetPage();
    const QString file = PageIndex == 0 ? Context.NorthwindPath() : Context.WorkFile(QStringLiteral("Northwind.accdb"));
    page->findChild<QLineEdit *>(PageIndex == 0 ? QStringLiteral("edtSqliteFile") : QStringLiteral("edtAccessFile"))
        ->setText(file);
    form.findChild<QTabWidget *>(QStringLiteral("pgcDB"))->setCurrentIndex(PageIndex);
    form.show();
    page->Connect();
    Context.Save(&form, Name);
    SourceDBObjectFactory->GetConnection()->disconnect();
    DestDBObjectFactory->GetConnection()->disconnect();
}

void LogonSource(TShotContext &Context)
{
    LogonPage(Context, 0, QStringLiteral("db-logon-source"));
}

void LogonTarget(TShotContext &Context)
{
    LogonPage(Context, 1, QStringLiteral("db-logon-target"));
}

void DataView(TShotContext &Context)
{
    const TLoggedOn loggedOn(Context);
    TViewDataForm form;
    form.SetDatabase(SourceDBObjectFactory);
    form.resize(900, 560);
    form.OpenSql(QStringLiteral("select * from [Orders]"));
    Context.Save(&form, QStringLiteral("db-view-data"));
}

void DatabaseInformation(TShotContext &Context)
{
    const TLoggedOn loggedOn(Context);
    TDBInfoDlg dialog;
    Context.Save(&dialog, QStringLiteral("db-information"));
}

const TShotRegistrar logonSource("db-logon-source", &LogonSource);
const TShotRegistrar logonTarget("db-logon-target", &LogonTarget);
const TShotRegistrar dataView("db-view-data", &DataView);
const TShotRegistrar databaseInformation("db-information", &DatabaseInformation);

} // namespace
