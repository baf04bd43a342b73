// Shots of the main window area: the frame logged off and logged on (light and dark), the
// launcher and the tab rename dialog.
#include "ShotRegistry.h"

#include "app/UAppSettings.h"
#include "app/UDBConvertApp.h"
#include "app/URecentFileList.h"
#include "db/UDBObjectFactory.h"
#include "platform/dbc/Connection.h"
#include "ui/main/UMainForm.h"
#include "ui/main/UStartTaskDlg.h"
#include "ui/main/UTabRenameDlg.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

// Closes the next modal dialog (the logon a fresh window asks for) without a picture.
void DismissNextDialog()
{
    // Polls every 20 ms for an active modal widget and keeps polling until one exists. The timer
    // has no parent, so it frees itself with deleteLater once it finds one. The reject is queued,
    // so the dialog closes after this slot returns rather than inside the timer callback.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer]() {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            timer->deleteLater();
            timer->stop();
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        }
    });
    timer->start(20);
}

// Both published sides connected: Northwind and a new Access file; disconnected when it ends.
class TLoggedOn
{
public:
    // The source side gets the Northwind file, built on the context's first request. The target
    // gets a freshly overwritten Target.accdb. Each side is pointed at its file before connect.
    // The destructor disconnects both once construction has finished, whether the shot returns or
    // throws.
    explicit TLoggedOn(TShotContext &Context)
    {
        SourceDBObjectFactory->GetConnection()->setDatabase(Context.NorthwindPath());
        SourceDBObjectFactory->GetConnection()->connect();
        DestDBObjectFactory->GetConnection()->setDatabase(Context.NewAccessFile(QStringLiteral("Target.accdb")));
        DestDBObjectFactory->GetConnection()->connect();
    }
    ~TLoggedOn()
    {
        SourceDBObjectFactory->GetConnection()->disconnect();
        DestDBObjectFactory->GetConnection()->disconnect();
    }
};

// Expands each top-level group and only its first child. For example, a root holding Tables then
// Views opens Tables and leaves Views closed.
void ExpandGroups(QTreeWidget *Tree)
{
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *root = Tree->topLevelItem(i);
        root->setExpanded(true);
        if (root->childCount() > 0)
            root->child(0)->setExpanded(true);
    }
}

void MainLoggedOff(TShotContext &Context)
{
    TMainForm form;
    form.resize(1100, 720);
    // Armed before Save, so the timer is already polling when the logon dialog appears while the
    // form is being shown.
    DismissNextDialog();
    Context.Save(&form, QStringLiteral("main-logged-off"));
}

// Logged on with the source tree open and a data view of Customers in the tab strip.
void ShowLoggedOn(TShotContext &Context, const QString &Name, bool TargetPage = false)
{
    // sides is declared before the form, so it is destroyed after it and the connections outlast
    // the window. ShowLaunch is cleared while the form is built and saved, then given back its
    // earlier value.
    const TLoggedOn sides(Context);
    const bool launch = ShowLaunch;
    ShowLaunch = false;
    TMainForm form;
    form.resize(1100, 720);
    form.AfterLogon();
    auto *source = form.findChild<QTreeWidget *>(QStringLiteral("tvSourceDB"));
    ExpandGroups(source);
    // MatchRecursive finds Customers under any group. The first match becomes the current item
    // before the source-side data view is requested. With no match, the window is still saved
    // without a data view.
    const auto customers = source->findItems(QStringLiteral("Customers"), Qt::MatchExactly | Qt::MatchRecursive);
    if (!customers.isEmpty()) {
        source->setCurrentItem(customers.constFirst());
        form.ViewTableData(TMainForm::TSide::Source);
    }
    if (TargetPage) {
        auto *pages = form.findChild<QTabWidget *>(QStringLiteral("pgDBs"));
        pages->setCurrentWidget(form.findChild<QWidget *>(QStringLiteral("tsTargetDB")));
        ExpandGroups(form.findChild<QTreeWidget *>(QStringLiteral("tvTargetDB")));
    }
    Context.Save(&form, Name);
    ShowLaunch = launch;
}

void MainLoggedOn(TShotContext &Context)
{
    ShowLoggedOn(Context, QStringLiteral("main-logged-on"));
}

// The target page: the new Access file's tree.
void MainLoggedOnTarget(TShotContext &Context)
{
    ShowLoggedOn(Context, QStringLiteral("main-logged-on-target"), true);
}

// The same window under a dark palette, to catch colours that only work on light ones.
void MainLoggedOnDark(TShotContext &Context)
{
    // The current palette and style name are kept so both can be put back after the shot.
    const QPalette light = QApplication::palette();
    const QString styleName = QApplication::style()->name();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(55, 55, 58));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(38, 79, 120));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, QColor(55, 55, 58));
    dark.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
    dark.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    dark.setColor(QPalette::Link, QColor(120, 180, 255));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 130, 130));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(130, 130, 130));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(130, 130, 130));
    // The palette is applied after setStyle because switching the application style resets the
    // palette. The restore below keeps the same order for the same reason.
    QApplication::setPalette(dark);
    ShowLoggedOn(Context, QStringLiteral("main-logged-on-dark"));
    QApplication::setStyle(QStyleFactory::create(styleName));
    QApplication::setPalette(light);
}

void Launcher(TShotContext &Context)
{
    // Puts customers.uld from the scratch folder into the recent list under the TableSessions key
    // before the launcher is constructed.
    TRecentFileList(AppRegistryKey() + QStringLiteral("\\TableSessions"))
        .Add(Context.WorkFile(QStringLiteral("customers.uld")));
    TStartTaskDlg launcher(TStartTaskEvents{});
    Context.Save(&launcher, QStringLiteral("main-launcher"));
}

void TabRename(TShotContext &Context)
{
    TTabRenameDlg dialog;
    dialog.SetCurrentName(QStringLiteral("Source SQLite: select * from \"Customers\""));
    Context.Save(&dialog, QStringLiteral("main-tab-rename"));
}

// Each registrar adds its shot during static initialisation, in this order within the file. Every
// shot here saves exactly one picture under its registered name.
const TShotRegistrar mainLoggedOff("main-logged-off", &MainLoggedOff);
const TShotRegistrar mainLoggedOn("main-logged-on", &MainLoggedOn);
const TShotRegistrar mainLoggedOnTarget("main-logged-on-target", &MainLoggedOnTarget);
const TShotRegistrar mainLoggedOnDark("main-logged-on-dark", &MainLoggedOnDark);
const TShotRegistrar launcher("main-launcher", &Launcher);
const TShotRegistrar tabRename("main-tab-rename", &TabRename);

} // namespace
