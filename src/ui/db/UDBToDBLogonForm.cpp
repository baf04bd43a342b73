/*
 * Builds the two-tab logon dialog and decides when it may close. Each tab gets a logon page made
 * for one side's object factory, and each tab's title names that side's provider. The Connect,
 * Cancel and Help buttons are wired to Ok, reject and ShowHelp. ShowLogon runs the dialog modally
 * and reports whether both pages ended connected. Every show first refreshes both pages' status.
 * Ok accepts only when both sides are connected; otherwise it turns to the first unconnected tab,
 * source before target, and asks the user to log on there.
 */
#include "ui/db/UDBToDBLogonForm.h"

#include "app/UDBConvertApp.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "ui/db/UDBLogonPage.h"
#include "ui/db/UUiMessages.h"

#include "ui_UDBToDBLogonForm.h"

namespace {

// Reads the name through the page's side and its dictionary; it labels the tabs and fills the
// log-on prompt.
QString ProviderNameOf(const TDBLogonPage &page)
{
    return page.GetSide()->GetDictionary()->GetProviderName();
}

} // namespace

TDBToDBLogonForm::TDBToDBLogonForm(QWidget *parent, TDBObjectFactory *source, TDBObjectFactory *target)
    : QDialog(parent), ui(std::make_unique<Ui::TDBToDBLogonForm>())
{
    ui->setupUi(this);
    // A null argument falls back to the application's published factory, so a default-constructed
    // dialog works on the application's own two sides.
    SourcePage = TDBLogonPage::Create(source != nullptr ? source : SourceDBObjectFactory, ui->tsSource);
    TargetPage = TDBLogonPage::Create(target != nullptr ? target : DestDBObjectFactory, ui->tsDest);
    ui->tsSource->layout()->addWidget(SourcePage.get());
    ui->tsDest->layout()->addWidget(TargetPage.get());
    SourcePage->SetFormUseMode(fumMultiLogon);
    TargetPage->SetFormUseMode(fumMultiLogon);
    ui->pgcDB->setTabText(0, ProviderNameOf(*SourcePage) + QStringLiteral(" (Source)"));
    ui->pgcDB->setTabText(1, ProviderNameOf(*TargetPage) + QStringLiteral(" (Target)"));
    setWindowTitle(QStringLiteral("Quillmoor Logon"));
    // As tall as the pages need: the taller design size only added an empty band.
    resize(qMax(width(), sizeHint().width()), sizeHint().height());
    connect(ui->btConnect, &QPushButton::clicked, this, &TDBToDBLogonForm::Ok);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnHelp, &QPushButton::clicked, this, &TDBToDBLogonForm::ShowHelp);
}

TDBToDBLogonForm::~TDBToDBLogonForm()
{
    // The pages sit in the tab sheets; they go before the sheets do.
    SourcePage.reset();
    TargetPage.reset();
}

bool TDBToDBLogonForm::ShowLogon()
{
    // The result of exec is not used, so Cancel still yields true when both sides were already
    // connected from an earlier logon.
    exec();
    return SourcePage->IsConnected() && TargetPage->IsConnected();
}

void TDBToDBLogonForm::showEvent(QShowEvent *event)
{
    // The dialog is shown again for each logon, so both pages' status is refreshed on every show
    // before it paints.
    SourcePage->RefreshStatus();
    TargetPage->RefreshStatus();
    QDialog::showEvent(event);
}

void TDBToDBLogonForm::Ok()
{
    if (!SourcePage->IsConnected())
        AskToLogOn(0, QStringLiteral("source"), *SourcePage);
    else if (!TargetPage->IsConnected())
        AskToLogOn(1, QStringLiteral("target"), *TargetPage);
    else
        accept();
}

void TDBToDBLogonForm::AskToLogOn(int index, const QString &sideWord, const TDBLogonPage &page)
{
    // Index 0 is the source tab and index 1 the target tab, matching the titles set in the
    // constructor.
    ui->pgcDB->setCurrentIndex(index);
    ShowInfoMessage(this, QStringLiteral("Please log on to ") + sideWord + QLatin1Char(' ') + ProviderNameOf(page));
}

void TDBToDBLogonForm::ShowHelp()
{
    // The topic of the page on show, the same one its own Help button opens.
    const TDBLogonPage &page = ui->pgcDB->currentIndex() == 0 ? *SourcePage : *TargetPage;
    OpenHelpTopic(this, page.HelpTopic());
}
