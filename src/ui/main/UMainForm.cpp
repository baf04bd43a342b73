/*
 * Builds and drives the main window of the database-to-database converter. The constructor sets up
 * the tab strip over the child area, the file dialog, the per-side facades, the form manager, the
 * menus, the toolbar and the object views, and then wires every action. On the first show the
 * window either adopts connections that already exist or asks for a logon, and it may then open
 * the launcher. SetLoggedOnState switches the commands that need both sides, and
 * UpdateWindowCommands follows the pager's page count.
 */
#include "ui/main/UMainForm.h"

#include "app/UApp.h"
#include "app/UAppSettings.h"
#include "app/UDBConvertApp.h"
#include "session/ULogonBatchFileCreator.h"
#include "db/UDBDictionary.h"
#include "db/UDBFacade.h"
#include "db/UDBObjectFactory.h"
#include "log/ULog.h"
#include "ui/db/UDBInfoDlg.h"
#include "ui/db/UDBObjectView.h"
#include "ui/db/UDBToDBLogonForm.h"
#include "ui/main/UDBConvertFormManager.h"
#include "ui/main/UDialogFactory.h"
#include "ui/main/UMDIPager.h"
#include "ui/main/UProductLinks.h"
#include "ui/main/UStartTaskDlg.h"
#include "ui/tasks/ULogonBatchFileCreateDlg.h"
#include "ui_UMainForm.h"
#include "util/Exception.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

const QString kCaption = QStringLiteral("Quillmoor");

// The session file of each wizard kind: its extension and its open dialog's filter.
struct TSessionKind {
    const char *convertType;
    const char *extension;
    const char *filter;
};

// OpenSessionOfType matches on convertType; these are the same four strings that ConnectActions
// passes to the wizards.
const TSessionKind kSessionKinds[] = {
    {"TableToTable", "uld", "Import Table Session File (*.uld)"},
    {"QueryToTable", "ulq", "Import Qeury Session File (*.ulq)"},
    {"TableSetToTableSet", "ula", "Import All Tables Session File (*.ula)"},
    {"TableSetToTable", "uls", "Import Similar Tables Session File (*.uls)"},
};

// The folder the running program writes its error log to (exception.log).
QString DataFolder()
{
    // Falls back to the caption when there is no application object.
    return GetAppDataFolder(AppInstance != nullptr ? AppInstance->AppName() : kCaption);
}

} // namespace

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TMainForm>()), pgcChild(new QTabBar)
{
    ui->setupUi(this);
    pgcChild->setObjectName(QStringLiteral("pgcChild"));
    pgcChild->setAccessibleName(QStringLiteral("Child windows"));
    pgcChild->setExpanding(false);
    pgcChild->setDocumentMode(true);
    pgcChild->setElideMode(Qt::ElideMiddle);
    // Sharing the right-hand pane with the child area keeps the strip exactly as wide as the
    // window minus the left panel through every resize.
    ui->layChild->insertWidget(0, pgcChild);
    // Only the right pane grows with the window; 300 and 800 are the starting widths.
    ui->splMain->setStretchFactor(1, 1);
    ui->splMain->setSizes({300, 800});

    // One dialog is kept and reused, and ChooseFile sets its suffix and filter on each call.
    dlgOpenForm = new QFileDialog(this);
    dlgOpenForm->setObjectName(QStringLiteral("dlgOpenForm"));
    dlgOpenForm->setFileMode(QFileDialog::ExistingFile);
    dlgOpenForm->setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own dialog: it adds the default extension to a name typed without one.
    dlgOpenForm->setOption(QFileDialog::DontUseNativeDialog);

    FDialogFactory = std::make_unique<TDialogFactory>(this);
    // The facades wrap the global source and destination factories, and Factory reads them back
    // through GetFactory.
    FSourceFacade = std::make_unique<TDBFacade>(SourceDBObjectFactory);
    FTargetFacade = std::make_unique<TDBFacade>(DestDBObjectFactory);
    FFormManager = std::make_unique<TDBConvertFormManager>(this, ui->mdiMain, pgcChild);
    // The window commands are re-checked each time a child is added or goes.
    connect(FFormManager->Pager(), &TMDIPager::PageCountChanged, this, &TMainForm::UpdateWindowCommands);

    // The menus must exist before the toolbar, whose drop-downs take pmExport, pmQuery and
    // pmSession, and before the views, which take the tree popups.
    CreatePopupMenus();
    CreateToolBar();
    FSourceView = std::make_unique<TDBObjectView>(ui->tvSourceDB, ui->lblSourceSchema, ui->cbbSourceSchema,
                                                  pmSourceDBTree);
    FTargetView = std::make_unique<TDBObjectView>(ui->tvTargetDB, ui->lblTargetSchema, ui->cbbTargetSchema,
                                                  pmTargetDBTree);
    // A view's request for data runs the same action as the menu command.
    FSourceView->SetViewData([this]() { ui->actSourceViewTableData->trigger(); });
    FTargetView->SetViewData([this]() { ui->actTargetViewTableData->trigger(); });
    ConnectActions();

    ui->miAbout->setText(QStringLiteral("About Quillmoor"));
    setWindowTitle(kCaption);
    // Starts logged off; StartAfterShow settles the real state once the window is on screen.
    SetLoggedOnState(false);
    UpdateWindowCommands();
}

TMainForm::~TMainForm()
{
    // Children first: their data views still use the connections the facades describe.
    FFormManager->CloseAll();
}

TDBObjectView *TMainForm::ObjectView(TSide Side) const
{
    return Side == TSide::Source ? FSourceView.get() : FTargetView.get();
}

TDBObjectFactory *TMainForm::Factory(TSide Side) const
{
    return Side == TSide::Source ? FSourceFacade->GetFactory() : FTargetFacade->GetFactory();
}

void TMainForm::CreatePopupMenus()
{
    auto makeMenu = [this](const char *name, const QList<QAction *> &actions) {
        auto *menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(name));
        menu->addActions(actions);
        return menu;
    };
    // The same four wizard actions fill the Import drop-down and both tree popups.
    const QList<QAction *> wizards = {ui->actTableToTable, ui->actQueryToTable, ui->actTablesToTables,
                                      ui->actTablesToTable};
    pmExport = makeMenu("pmExport", wizards);
    pmSourceDBTree = makeMenu("pmSourceDBTree", wizards);
    pmTargetDBTree = makeMenu("pmTargetDBTree", wizards);
    pmSession = makeMenu("pmSession", {ui->actTableToTableSession, ui->actQueryToTableSession,
                                       ui->actTablesToTablesSession, ui->actTablesToTableSession});
    pmQuery = makeMenu("pmQuery", {ui->actQuerySource, ui->actQueryTarget});
}

void TMainForm::CreateToolBar()
{
    // Each button has its hint as both tooltip and accessible name, and is added to the main
    // toolbar.
    auto makeButton = [this](const char *name, const QString &hint, QStyle::StandardPixmap image) {
        auto *button = new QToolButton(ui->tlbMain);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(hint);
        button->setAccessibleName(hint);
        button->setIcon(style()->standardIcon(image));
        button->setAutoRaise(true);
        ui->tlbMain->addWidget(button);
        return button;
    };
    auto dropDown = [](QToolButton *button, QMenu *menu) {
        button->setMenu(menu);
        // The whole button opens the menu: it has no command of its own.
        button->setPopupMode(QToolButton::InstantPopup);
    };
    ui->actLogon->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
    ui->actLogoff->setIcon(style()->standardIcon(QStyle::SP_DialogNoButton));
    btnLogon = makeButton("btnLogon", ui->actLogon->text(), QStyle::SP_DialogYesButton);
    btnLogon->setDefaultAction(ui->actLogon);
    btnLogoff = makeButton("btnLogoff", ui->actLogoff->text(), QStyle::SP_DialogNoButton);
    btnLogoff->setDefaultAction(ui->actLogoff);
    ui->tlbMain->addSeparator();
    btnExport = makeButton("btnExport", QStringLiteral("Import"), QStyle::SP_ArrowRight);
    dropDown(btnExport, pmExport);
    btnQuery = makeButton("btnQuery", QStringLiteral("Sql Query"), QStyle::SP_FileDialogContentsView);
    dropDown(btnQuery, pmQuery);
    btnSession = makeButton("btnSession", QStringLiteral("Open Session File"), QStyle::SP_DialogOpenButton);
    dropDown(btnSession, pmSession);
    btnTaskList = makeButton("btnTaskList", QStringLiteral("Select Task"), QStyle::SP_FileDialogListView);
    connect(btnTaskList, &QToolButton::clicked, this, &TMainForm::ShowLauncher);
}

void TMainForm::ConnectActions()
{
    // Handlers are connected with this window as context, so none runs after the window has gone.
    auto on = [this](QAction *action, auto handler) { connect(action, &QAction::triggered, this, handler); };
    on(ui->actLogon, [this]() { Logon(); });
    on(ui->actLogoff, [this]() { Logoff(); });
    const std::pair<QAction *, const char *> wizards[] = {
        {ui->actTableToTable, "TableToTable"},
        {ui->actQueryToTable, "QueryToTable"},
        {ui->actTablesToTables, "TableSetToTableSet"},
        {ui->actTablesToTable, "TableSetToTable"},
    };
    // type points at a string literal, so the lambda can keep the pointer.
    for (const auto &[action, type] : wizards)
        on(action, [this, type]() { FDialogFactory->NewWizard(QString::fromLatin1(type)); });
    const std::pair<QAction *, const char *> sessions[] = {
        {ui->actTableToTableSession, "TableToTable"},
        {ui->actQueryToTableSession, "QueryToTable"},
        {ui->actTablesToTablesSession, "TableSetToTableSet"},
        {ui->actTablesToTableSession, "TableSetToTable"},
    };
    for (const auto &[action, type] : sessions)
        on(action, [this, type]() { OpenSessionOfType(QString::fromLatin1(type)); });
    on(ui->actQuerySource, [this]() { FFormManager->NewSqlWindow(Factory(TSide::Source), SidePrefix(TSide::Source)); });
    on(ui->actQueryTarget, [this]() { FFormManager->NewSqlWindow(Factory(TSide::Target), SidePrefix(TSide::Target)); });
    on(ui->actOpenSourceSql, [this]() { OpenSqlFile(TSide::Source); });
    on(ui->actOpenTargetSql, [this]() { OpenSqlFile(TSide::Target); });
    on(ui->actCreateBatchFile, [this]() {
        auto *app = dynamic_cast<TConvertApp *>(AppInstance);
        // The dialog is offered only when the application is a TConvertApp with a batch file
        // creator; otherwise the user is told it is not available.
        if (app == nullptr || app->LogonBatchFileCreator() == nullptr) {
            TDialogFactory::ShowNotAvailable(this, QStringLiteral("The batch file dialog"));
            return;
        }
        // The creator is bound to this window before each run.
        BindBatchFileCreateUI(*app->LogonBatchFileCreator(), this);
        app->LogonBatchFileCreator()->Execute();
    });
    on(ui->actExit, [this]() { close(); });
    on(ui->actSourceViewTableData, [this]() { ViewTableData(TSide::Source); });
    on(ui->actTargetViewTableData, [this]() { ViewTableData(TSide::Target); });

    on(ui->miDatabaseInformation, [this]() {
        TDBInfoDlg dialog(this, Factory(TSide::Source), Factory(TSide::Target));
        dialog.setObjectName(QStringLiteral("TDBInfoDlg"));
        dialog.exec();
    });
    on(ui->miScheduledTasks, [this]() { FFormManager->ShowTaskList(); });

    QMdiArea *area = ui->mdiMain;
    on(ui->actWindowArrange, [this]() { ArrangeMinimized(); });
    on(ui->actWindowCascade, [area]() { area->cascadeSubWindows(); });
    // Closing through the pager makes the tab go with the child.
    on(ui->actWindowClose, [this]() { FFormManager->Pager()->CloseActive(); });
    on(ui->actWindowMinimizeAll, [area]() {
        for (QMdiSubWindow *window : area->subWindowList())
            window->showMinimized();
    });
    on(ui->actWindowTileHorizontal, [this]() { TileChildren(Qt::Horizontal); });
    on(ui->actWindowTileVertical, [this]() { TileChildren(Qt::Vertical); });

    on(ui->miContent, [this]() { ShowUserGuide(); });
    on(ui->miShowLog, [this]() { FFormManager->ShowLog(); });
    on(ui->miOpenExceptionFile, [this]() { OpenExceptionFile(); });
    on(ui->miHomepage, [this]() { OpenUrl(QUrl(ProductHomePage())); });
    on(ui->miSupportEmail, [this]() { OpenUrl(QUrl(QStringLiteral("mailto:") + SupportEmailAddress())); });
    on(ui->miCheckUpdate, [this]() { FDialogFactory->CheckUpdate(); });
    on(ui->miAbout, [this]() { FDialogFactory->ShowAbout(); });
}

void TMainForm::SetLoggedOnState(bool LoggedOn)
{
    // Everything but Logon and Exit of the action list depends on the logon.
    const QList<QAction *> logonActions = {
        ui->actLogoff, ui->actTableToTable, ui->actQueryToTable, ui->actTablesToTables, ui->actTablesToTable,
        ui->actTableToTableSession, ui->actQueryToTableSession, ui->actTablesToTablesSession,
        ui->actTablesToTableSession, ui->actQuerySource, ui->actQueryTarget, ui->actOpenSourceSql,
        ui->actOpenTargetSql, ui->actCreateBatchFile, ui->actSourceViewTableData, ui->actTargetViewTableData};
    for (QAction *action : logonActions)
        action->setEnabled(LoggedOn);
    ui->actLogon->setEnabled(!LoggedOn);
    // These buttons have no default action to follow, so they are enabled here directly.
    for (QToolButton *button : {btnExport, btnQuery, btnSession, btnTaskList})
        button->setEnabled(LoggedOn);
    ui->mnuOpenSession->setEnabled(LoggedOn);
}

void TMainForm::UpdateWindowCommands()
{
    // Any one child enables all six window commands.
    const bool anyChild = FFormManager->PageCount() > 0;
    for (QAction *action : {ui->actWindowArrange, ui->actWindowCascade, ui->actWindowClose,
                            ui->actWindowMinimizeAll, ui->actWindowTileHorizontal, ui->actWindowTileVertical})
        action->setEnabled(anyChild);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // showEvent arrives again after each hide and show, but the start-up runs only on the first.
    if (FShown)
        return;
    FShown = true;
    // After the event: the logon dialog opens over a window that is already on screen.
    QTimer::singleShot(0, this, &TMainForm::StartAfterShow);
}

void TMainForm::StartAfterShow()
{
    // Closed before its first turn of the event loop: nothing to log on for.
    if (!isVisible())
        return;
    // Sides connected before the window existed are shown as if logged on here.
    if (FSourceFacade->IsConnected() && FTargetFacade->IsConnected())
        AfterLogon();
    else
        Logon();
    // The launcher opens at most once, and only when both sides ended up connected and ShowLaunch
    // is set.
    if (FSourceFacade->IsConnected() && FTargetFacade->IsConnected() && ShowLaunch && !FLaunchShown) {
        FLaunchShown = true;
        ShowLauncher();
    }
}

void TMainForm::Logon()
{
    // Created on first use and kept, so a later logon reopens the same dialog.
    if (FLogonDialog == nullptr) {
        FLogonDialog = new TDBToDBLogonForm(this, SourceDBObjectFactory, DestDBObjectFactory);
        FLogonDialog->setObjectName(QStringLiteral("TDBToDBLogonForm"));
    }
    // A logon that is cancelled or fails changes nothing.
    if (!FLogonDialog->ShowLogon())
        return;
    AfterLogon();
}

void TMainForm::AfterLogon()
{
    // Both sides must be connected; one connected side alone leaves the window logged off.
    if (!FSourceFacade->IsConnected() || !FTargetFacade->IsConnected())
        return;
    SetLoggedOnState(true);
    const QString sourceProvider = Factory(TSide::Source)->GetDictionary()->GetProviderName();
    const QString targetProvider = Factory(TSide::Target)->GetDictionary()->GetProviderName();
    FSourceView->Load(Factory(TSide::Source));
    ui->pgDBs->setTabText(ui->pgDBs->indexOf(ui->tsSourceDB), sourceProvider + QStringLiteral(" (Source)"));
    FTargetView->Load(Factory(TSide::Target));
    ui->pgDBs->setTabText(ui->pgDBs->indexOf(ui->tsTargetDB), targetProvider + QStringLiteral(" (Target)"));
    // Source provider "A" titled "db1" and target "B" titled "db2" give the caption followed by "
    // -- Source A: db1  Target B: db2".
    setWindowTitle(QStringLiteral("Quillmoor -- Source ") + sourceProvider + QStringLiteral(": ")
                   + FSourceFacade->GetConnectionTitle() + QStringLiteral("  Target ") + targetProvider
                   + QStringLiteral(": ") + FTargetFacade->GetConnectionTitle());
}

void TMainForm::Logoff()
{
    // Both sides are asked even if the first refuses. The window stays logged on unless both have
    // closed.
    const bool sourceClosed = FSourceFacade->Logoff();
    const bool targetClosed = FTargetFacade->Logoff();
    if (!sourceClosed || !targetClosed)
        return;
    SetLoggedOnState(false);
    FSourceView->Clear();
    FTargetView->Clear();
    ui->pgDBs->setTabText(ui->pgDBs->indexOf(ui->tsSourceDB), QStringLiteral("Source DB"));
    ui->pgDBs->setTabText(ui->pgDBs->indexOf(ui->tsTargetDB), QStringLiteral("Target DB"));
    setWindowTitle(QStringLiteral("Quillmoor -- Not Logged On"));
    // Open SQL windows and data views are closed only once both sides are off.
    FFormManager->CloseAll();
}

QString TMainForm::SidePrefix(TSide Side) const
{
    TDBObjectFactory *factory = Factory(Side);
    // A null factory gives "Source :", and provider "P" on the target gives "Target P:".
    const QString provider = factory != nullptr ? factory->GetDictionary()->GetProviderName() : QString();
    return (Side == TSide::Source ? QStringLiteral("Source ") : QStringLiteral("Target ")) + provider
        + QStringLiteral(":");
}

void TMainForm::ViewTableData(TSide Side)
{
    TDBObjectFactory *factory = Factory(Side);
    if (factory == nullptr)
        return;
    TDBDictionary *dictionary = factory->GetDictionary();
    TDBObjectView *view = ObjectView(Side);
    const QString name = view->GetSelectedObject();
    // When nothing is selected, a hint naming the provider is shown instead of running a query.
    if (name.isEmpty()) {
        QMessageBox::information(this, kCaption,
                                 QStringLiteral("Please select a ") + dictionary->GetProviderName()
                                     + QStringLiteral(" table or view."));
        return;
    }
    // The side's dictionary builds the select-all statement from the view's schema and the object
    // name.
    FFormManager->ViewTableData(factory, dictionary->GetSelectAllSql(view->GetSchema(), name), SidePrefix(Side));
}

void TMainForm::ShowLauncher()
{
    // The launcher calls back into the same wizard and session paths that the menus use.
    TStartTaskEvents events;
    events.NewWizard = [this](const QString &type) { FDialogFactory->NewWizard(type); };
    events.ChooseSession = [this](const QString &type) { OpenSessionOfType(type); };
    events.OpenSession = [this](const QString &type, const QString &file) {
        FDialogFactory->OpenSessionInWizard(type, file);
    };
    TStartTaskDlg launcher(std::move(events), this);
    launcher.setObjectName(QStringLiteral("TStartTaskDlg"));
    launcher.exec();
}

void TMainForm::OpenSessionOfType(const QString &ConvertType)
{
    // An unknown type matches no kind and does nothing.
    for (const TSessionKind &kind : kSessionKinds) {
        if (ConvertType != QLatin1String(kind.convertType))
            continue;
        const QString file = ChooseFile(QString::fromLatin1(kind.extension), QString::fromLatin1(kind.filter));
        // An empty name means the file dialog was cancelled.
        if (!file.isEmpty())
            FDialogFactory->OpenSessionInWizard(ConvertType, file);
        return;
    }
}

QString TMainForm::ChooseFile(const QString &DefaultExt, const QString &Filter)
{
    dlgOpenForm->setDefaultSuffix(DefaultExt);
    dlgOpenForm->setNameFilter(Filter);
    // Cancel, or no selected file, returns an empty string, which callers treat as no choice.
    if (dlgOpenForm->exec() != QDialog::Accepted || dlgOpenForm->selectedFiles().isEmpty())
        return QString();
    return dlgOpenForm->selectedFiles().constFirst();
}

void TMainForm::OpenSqlFile(TSide Side)
{
    const QString file = ChooseFile(QStringLiteral("sql"), QStringLiteral("Sql File (*.sql)"));
    if (!file.isEmpty())
        FFormManager->OpenSqlFile(Factory(Side), file, SidePrefix(Side));
}

void TMainForm::OpenUrl(const QUrl &Url)
{
    // openUrl reports failure by returning false. The box shows the target, as a local path where
    // it is one.
    if (!QDesktopServices::openUrl(Url))
        QMessageBox::warning(this, kCaption,
                             QStringLiteral("Cannot open \"%1\".").arg(Url.toDisplayString(QUrl::PreferLocalFile)));
}

QString TMainForm::WriteUserGuide()
{
    // The guide is compiled into the program; a browser needs it as files, and writing them each
    // time keeps the copy in step with the program that shows it.
    const QString folder = DataFolder() + QStringLiteral("help/");
    QDirIterator files(QStringLiteral(":/help"), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        // ":/help/img/a.png" becomes folder + "img/a.png"; mid drops the resource prefix.
        const QString target = folder + source.mid(QStringLiteral(":/help/").size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        // Removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(target);
        if (!QFile::copy(source, target))
            throw Exception(QStringLiteral("Cannot write \"%1\"").arg(QDir::toNativeSeparators(target)));
        // The owner gets write permission so that a later run can remove and replace the copy.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    const QString index = folder + QStringLiteral("index.html");
    // If the help resource holds no index, none is written, and that is the error raised.
    if (!QFileInfo::exists(index))
        throw Exception(QStringLiteral("The user guide is missing from this program"));
    return index;
}

void TMainForm::ShowUserGuide()
{
    QString index;
    try {
        index = WriteUserGuide();
    } catch (const Exception &e) {
        QMessageBox::warning(this, kCaption, e.message());
        return;
    }
    OpenUrl(QUrl::fromLocalFile(index));
}

void TMainForm::OpenExceptionFile()
{
    QString path;
    try {
        // An Exception raised while finding the folder is shown, and nothing opens.
        path = DataFolder() + QStringLiteral("exception.log");
    } catch (const Exception &e) {
        QMessageBox::warning(this, kCaption, e.message());
        return;
    }
    QFile file(path);
    // A log that does not exist yet is created empty so the desktop has a file to open; an
    // existing log is left untouched.
    if (!file.exists() && !file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        QMessageBox::warning(this, kCaption,
                             QStringLiteral("Cannot create \"%1\".").arg(QDir::toNativeSeparators(path)));
        return;
    }
    file.close();
    OpenUrl(QUrl::fromLocalFile(path));
}

void TMainForm::TileChildren(Qt::Orientation Orientation)
{
    const QList<QMdiSubWindow *> windows = ui->mdiMain->subWindowList();
    if (windows.isEmpty())
        return;
    // The tiles share the visible part of the child area.
    const QRect area = ui->mdiMain->viewport()->rect();
    const int count = int(windows.size());
    // Horizontal tiles are stacked rows the full width; vertical tiles are side-by-side columns.
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *window = windows.at(i);
        // Each child is returned to its normal state first, so the geometry set below applies to
        // it.
        window->showNormal();
        if (Orientation == Qt::Horizontal) {
            // Integer division: three children in a 400-pixel-high area get 133 pixels each,
            // leaving one row empty.
            const int h = area.height() / count;
            window->setGeometry(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / count;
            window->setGeometry(i * w, 0, w, area.height());
        }
    }
}

void TMainForm::ArrangeMinimized()
{
    // Lines the minimised children up along the bottom edge, left to right.
    const QRect area = ui->mdiMain->viewport()->rect();
    int x = 0;
    for (QMdiSubWindow *window : ui->mdiMain->subWindowList()) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        // Each minimised child goes to the bottom edge at the running x, so two 160-wide windows
        // land at x 0 and x 160; normal children keep their place.
        window->move(x, area.height() - size.height());
        x += size.width();
    }
}
