/*
 * Builds the launcher from four convert types, each with a wizard link, a session link and a
 * recent-files button. BindKind and FillRecentMenu wire these to the callbacks in
 * TStartTaskEvents. Each handler checks that its callback is set before calling it, and every
 * choice then calls accept(), whether or not a callback ran. Each recent list is built with its
 * own subkey of AppRegistryKey(). The check box writes ShowLaunch and saves the settings at once.
 */
#include "ui/main/UStartTaskDlg.h"

#include "app/UAppSettings.h"
#include "ui_UStartTaskDlg.h"

#include <QMenu>
#include <QStyle>

TStartTaskDlg::TStartTaskDlg(TStartTaskEvents Events, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TStartTaskDlg>()), FEvents(std::move(Events)),
      mlTableSessions(AppRegistryKey() + QStringLiteral("\\TableSessions")),
      mlQuerySessions(AppRegistryKey() + QStringLiteral("\\QuerySessions")),
      mlAllSessions(AppRegistryKey() + QStringLiteral("\\AllSessions")),
      mlSimilarSessions(AppRegistryKey() + QStringLiteral("\\SimilarTablesSessions"))
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Start a task - Quillmoor"));
    const QIcon wizardIcon = style()->standardIcon(QStyle::SP_FileDialogNewFolder);
    const QIcon sessionIcon = style()->standardIcon(QStyle::SP_DialogOpenButton);
    // One entry per convert type ties the type string to its widgets and recent list. The loop
    // below handles all four kinds the same way, so adding a kind means adding a row here.
    const TKind kinds[] = {
        {QStringLiteral("TableToTable"), ui->lnkImportFromTable, ui->lnkTableSession, ui->btnTableSessions,
         &mlTableSessions},
        {QStringLiteral("QueryToTable"), ui->lnkImportFromQuery, ui->lnkQuerySession, ui->btnQuerySessions,
         &mlQuerySessions},
        {QStringLiteral("TableSetToTableSet"), ui->lnkImportAllTables, ui->lnkAllSession, ui->btnAllSessions,
         &mlAllSessions},
        {QStringLiteral("TableSetToTable"), ui->lnkImportSimilarTables, ui->lnkSimilarSession,
         ui->btnSimilarSessions, &mlSimilarSessions},
    };
    for (const TKind &kind : kinds) {
        kind.wizardLink->setIcon(wizardIcon);
        kind.sessionLink->setIcon(sessionIcon);
        BindKind(kind);
    }
    // The box shows the opposite of ShowLaunch, because checking it means the launcher is not
    // shown on start.
    ui->chkNotShow->setChecked(!ShowLaunch);
    connect(ui->chkNotShow, &QCheckBox::clicked, this, &TStartTaskDlg::NotShowClicked);
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

TStartTaskDlg::~TStartTaskDlg() = default;

void TStartTaskDlg::BindKind(const TKind &Kind)
{
    const QString type = Kind.convertType;
    // The type is captured by value, so each link keeps its own convert type after kinds goes out
    // of scope at the end of the constructor.
    connect(Kind.wizardLink, &QCommandLinkButton::clicked, this, [this, type]() {
        if (FEvents.NewWizard)
            FEvents.NewWizard(type);
        accept();
    });
    auto choose = [this, type]() {
        if (FEvents.ChooseSession)
            FEvents.ChooseSession(type);
        accept();
    };
    connect(Kind.sessionLink, &QCommandLinkButton::clicked, this, choose);
    // The recent button's own click runs the same session chooser as the session link. Its menu
    // offers the remembered files.
    connect(Kind.recentButton, &QToolButton::clicked, this, choose);
    FillRecentMenu(Kind);
}

void TStartTaskDlg::FillRecentMenu(const TKind &Kind)
{
    auto *menu = new QMenu(Kind.recentButton);
    menu->setObjectName(Kind.recentButton->objectName() + QStringLiteral("Menu"));
    const QString type = Kind.convertType;
    // Each remembered file becomes one menu action, and the action's handler opens that exact
    // name.
    Kind.recentList->Enumerate([this, menu, type](const QString &fileName) {
        // Plain text: a file name may hold "&", which a menu would take for a mnemonic.
        QAction *item = menu->addAction(QString(fileName).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The action text may have doubled ampersands. The data keeps the name as stored.
        item->setData(fileName);
        connect(item, &QAction::triggered, this, [this, type, fileName]() {
            if (FEvents.OpenSession)
                FEvents.OpenSession(type, fileName);
            accept();
        });
    });
    Kind.recentButton->setMenu(menu);
    Kind.recentButton->setEnabled(true);
}

void TStartTaskDlg::NotShowClicked(bool Checked)
{
    // Saved right away, so the choice persists even if the launcher is then closed with the close
    // button.
    ShowLaunch = !Checked;
    SaveAppSettings();
}
