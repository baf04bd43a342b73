/*
 * Drives the new-task wizard as a stack of pages, where Next and Back pick the following page from
 * the current one and GoTo refreshes the summary and the buttons after every move. The task is
 * built in FTask. MakeTask creates it from the first two pages, Next on the trigger page replaces
 * its only trigger with one taken from the trigger panels, and the account page sets its account.
 * Only Finish hands FTask to the scheduler and copies it to FSaved, which ExecuteNewTaskWizard
 * gives back. UpdateButtons listens to every editable field, so Next is enabled only while the
 * current page is filled in.
 */
#include "ui/tasks/UTaskWizard.h"

#include "platform/scheduler/CrontabCommand.h"
#include "session/UBatchOptions.h"
#include "ui/tasks/UTriggerPanels.h"

#include "ui_UTaskWizard.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStyle>

using scheduler::ScheduledTask;
using scheduler::TaskTrigger;
using scheduler::TriggerKind;

namespace {

// The "Perform this task" entries in the scheduler's order; "Monthly" stands for both monthly
// kinds. The texts are the established captions, spelling included.
const struct { const char *text; TriggerKind kind; } kEntries[] = {
    {"One time only", TriggerKind::Once},
    {"Daily", TriggerKind::Daily},
    {"Weekly", TriggerKind::Weekly},
    {"Monthly", TriggerKind::MonthlyByDate},
    {"Wen my computer starts", TriggerKind::AtStartup},
    {"When I log on", TriggerKind::AtLogon},
    {"Wnen Idle", TriggerKind::OnIdle},
    {"On connection to user session", TriggerKind::OnSessionConnect},
    {"On disconnect from user session", TriggerKind::OnSessionDisconnect},
    {"On workstation lock", TriggerKind::OnWorkstationLock},
    {"On workstation unlock", TriggerKind::OnWorkstationUnlock},
};

// Relies on the order of TriggerKind: any kind whose value is at least OnIdle counts as an event,
// and Next and Back then skip the trigger page for it.
bool IsEvent(TriggerKind Kind)
{
    return static_cast<int>(Kind) >= static_cast<int>(TriggerKind::OnIdle);
}

} // namespace

TNewTaskWizard::TNewTaskWizard(scheduler::TaskScheduler &Scheduler, QWidget *parent)
    : QDialog(parent), FScheduler(Scheduler), ui(std::make_unique<Ui::TNewTaskWizard>())
{
    // setupUi must run before any ui member is used below.
    ui->setupUi(this);
    // The scheduler's picture at the left of every page.
    const QPixmap picture = style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(64, 64);
    for (QLabel *image : {ui->imgWizard1, ui->imgWizard2, ui->imgWizard3, ui->imgWizard4, ui->imgWizard5})
        image->setPixmap(picture);
    // The combo box is filled before its signal is connected at the connect calls, so adding the
    // entries does not call UpdateButtons.
    FillKinds();
    ShowAccountRule();

    connect(ui->btnNext, &QPushButton::clicked, this, &TNewTaskWizard::Next);
    connect(ui->btnBack, &QPushButton::clicked, this, &TNewTaskWizard::Back);
    connect(ui->btnBrowse, &QPushButton::clicked, this, &TNewTaskWizard::Browse);
    connect(ui->edtTaskName, &QLineEdit::textChanged, this, &TNewTaskWizard::UpdateButtons);
    connect(ui->ComboBox1, &QComboBox::currentIndexChanged, this, &TNewTaskWizard::UpdateButtons);
    connect(ui->pnlTriggers, &TTriggerPanels::Changed, this, &TNewTaskWizard::UpdateButtons);
    connect(ui->edtAccount, &QLineEdit::textChanged, this, &TNewTaskWizard::UpdateButtons);

    // Account and creator both default to the crontab's user; ShowAccountRule has already made the
    // account field read only when accounts cannot be chosen.
    const QString user = CurrentUserName();
    ui->edtAccount->setText(user);
    ui->edtCreator->setText(user);
    // The default program is the running one, and MakeTask appends the task name to the parameters
    // only while this path is kept.
    ui->edtApplicationName->setText(TBatchOptions::GetExePath());
    // GoTo also disables Back and sets the Next caption for the first page.
    GoTo(ui->tsCustomData);
}

TNewTaskWizard::~TNewTaskWizard() = default;

QString TNewTaskWizard::CurrentUserName()
{
    return scheduler::CrontabCommand().UserName();
}

void TNewTaskWizard::FillKinds()
{
    // Only kinds the scheduler keeps are offered, in the order of kEntries, with the kind stored
    // as an int that ChosenKind reads back; if none is kept the combo stays empty at index -1 and
    // the name page never enables Next.
    const QList<TriggerKind> supported = FScheduler.SupportedTriggerKinds();
    for (const auto &entry : kEntries)
        if (supported.contains(entry.kind))
            ui->ComboBox1->addItem(QString::fromLatin1(entry.text), static_cast<int>(entry.kind));
    ui->ComboBox1->setCurrentIndex(0);
}

void TNewTaskWizard::ShowAccountRule()
{
    // A scheduler with accounts keeps the page as designed.
    if (FScheduler.AccountsSupported())
        return;
    // The store runs every task as its owner: there is nothing to choose and no password.
    ui->lblAccountNote->setText(QStringLiteral(
        "The task will run as the user whose crontab holds it, as if it was started by that user. "
        "No password is needed and none is stored."));
    ui->lblAccount->setText(QStringLiteral("The task runs as:"));
    ui->edtAccount->setReadOnly(true);
    ui->lblPassword1->hide();
    ui->edtPassword1->hide();
}

void TNewTaskWizard::Browse()
{
    // The dialog opens at the current program path and offers files with the batch extension
    // first.
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), ui->edtApplicationName->text(),
        QStringLiteral("Batch files (*%1);;All Files (*)").arg(TBatchOptions::BatchFileExt()));
    // A cancelled dialog returns an empty name and keeps the previous path.
    if (!file.isEmpty())
        ui->edtApplicationName->setText(file);
}

void TNewTaskWizard::SetApplication(const QString &ApplicationName)
{
    // An empty name keeps the default, so callers may pass an empty string.
    if (!ApplicationName.isEmpty())
        ui->edtApplicationName->setText(ApplicationName);
}

std::optional<TriggerKind> TNewTaskWizard::ChosenKind() const
{
    if (ui->ComboBox1->currentIndex() < 0)
        return std::nullopt;
    const auto kind = static_cast<TriggerKind>(ui->ComboBox1->currentData().toInt());
    // The "Monthly" entry is stored as MonthlyByDate, so the panel's radio buttons decide between
    // the two monthly kinds.
    return kind == TriggerKind::MonthlyByDate ? ui->pnlTriggers->MonthlyKind() : kind;
}

void TNewTaskWizard::GoTo(QWidget *Page)
{
    ui->pcWizard->setCurrentWidget(Page);
    // FTask is empty until MakeTask succeeds and after Back returns to the name page, and only
    // then are the summary labels filled.
    if (FTask) {
        ui->lblTaskResult->setText(FTask->Name);
        ui->lblTaskNextTime->setText(FTask->ScheduleText());
    }
    UpdateButtons();
}

void TNewTaskWizard::UpdateButtons()
{
    QWidget *page = ui->pcWizard->currentWidget();
    // Back is disabled only on the first page.
    ui->btnBack->setEnabled(page != ui->tsCustomData);
    ui->btnNext->setText(page == ui->tsFinished ? QStringLiteral("&Finish") : QStringLiteral("&Next >"));
    bool enabled = true;
    // The custom data and finished pages have no required field, so Next stays enabled there.
    if (page == ui->tsTaskName)
        enabled = ui->ComboBox1->currentIndex() >= 0 && !ui->edtTaskName->text().isEmpty();
    else if (page == ui->tsTriggerDetails)
        enabled = ChosenKind() && ui->pnlTriggers->IsComplete(*ChosenKind());
    else if (page == ui->tsAccountInfo)
        enabled = !ui->edtAccount->text().isEmpty();
    ui->btnNext->setEnabled(enabled);
}

bool TNewTaskWizard::MakeTask()
{
    const QString name = ui->edtTaskName->text();
    // Replacing starts from the stored task, so any field the wizard does not overwrite carries
    // over.
    if (std::optional<ScheduledTask> existing = FScheduler.Find(name)) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Confirm"),
            QStringLiteral("A task with the name %1 already exists.  Do you want to replace it?").arg(name),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // "No" or closing the box leaves the user on the name page with nothing changed.
        if (answer != QMessageBox::Yes)
            return false;
        FTask = *existing;
        FTask->Name = existing->Name;
    } else {
        FTask = ScheduledTask{};
        FTask->Name = name;
    }
    FTask->Application = ui->edtApplicationName->text();
    FTask->WorkingDirectory = ui->edtWorkDir->text();
    FTask->Comment = ui->memComments->toPlainText();
    FTask->Creator = ui->edtCreator->text();
    // The program itself learns from its last argument which task started it.
    FTask->Parameters = ui->edtApplicationName->text() == TBatchOptions::GetExePath()
                            ? ui->edtParameters->text() + QLatin1Char(' ') + name
                            : ui->edtParameters->text();
    // A placeholder trigger dated today; for calendar kinds Next on the trigger page replaces it.
    TaskTrigger trigger;
    trigger.Kind = *ChosenKind();
    trigger.BeginDate = QDate::currentDate();
    // Event kinds skip the trigger page, so this trigger is the one saved, and it starts at the
    // current time.
    if (trigger.IsEventKind())
        trigger.StartTime = QTime::currentTime();
    FTask->Triggers = {trigger};
    return true;
}

void TNewTaskWizard::Next()
{
    QWidget *page = ui->pcWizard->currentWidget();
    if (page == ui->tsCustomData) {
        GoTo(ui->tsTaskName);
    } else if (page == ui->tsTaskName) {
        // A refused replacement keeps the name page; every pass through here asks again.
        if (!ChosenKind() || !MakeTask())
            return;
        const TriggerKind kind = *ChosenKind();
        if (IsEvent(kind)) {
            GoTo(ui->tsAccountInfo);
        } else {
            // The panel must show the chosen kind before its page appears; both monthly kinds
            // share one panel.
            ui->pnlTriggers->ShowKind(kind);
            GoTo(ui->tsTriggerDetails);
        }
    } else if (page == ui->tsTriggerDetails) {
        // A new trigger replaces the placeholder entirely, including its begin date, which now
        // comes from the panel.
        TaskTrigger trigger;
        trigger.Kind = *ChosenKind();
        ui->pnlTriggers->WriteTo(trigger);
        FTask->Triggers = {trigger};
        GoTo(ui->tsAccountInfo);
    } else if (page == ui->tsAccountInfo) {
        // An account of only spaces is refused here, although UpdateButtons checks only for an
        // empty field.
        if (ui->edtAccount->text().trimmed().isEmpty())
            return;
        // Only a scheduler that runs tasks under chosen accounts hears of one; no password is
        // kept in the task either way.
        FTask->AccountName = FScheduler.AccountsSupported() ? ui->edtAccount->text().trimmed() : QString();
        GoTo(ui->tsFinished);
    } else {
        // Only the finished page gets here.
        Finish();
    }
}

void TNewTaskWizard::Back()
{
    QWidget *page = ui->pcWizard->currentWidget();
    if (page == ui->tsTaskName) {
        GoTo(ui->tsCustomData);
    } else if (page == ui->tsTriggerDetails || (page == ui->tsAccountInfo && IsEvent(FTask->Triggers.value(0).Kind))) {
        // Nothing was saved: the task made so far is simply dropped, and made again (with the
        // question about an existing name) by the next Next.
        FTask.reset();
        GoTo(ui->tsTaskName);
    } else if (page == ui->tsAccountInfo) {
        // Calendar kinds go back to the trigger page, whose panel still holds the entered details.
        GoTo(ui->tsTriggerDetails);
    } else if (page == ui->tsFinished) {
        GoTo(ui->tsAccountInfo);
    }
}

void TNewTaskWizard::Finish()
{
    try {
        // A save that fails leaves the wizard open on the finished page, so the user can go back
        // or cancel.
        FScheduler.Save(*FTask);
    } catch (const std::exception &error) {
        QMessageBox::critical(this, QStringLiteral("Error Message"), QString::fromUtf8(error.what()));
        return;
    }
    // FSaved is set only after a successful save and just before accept.
    FSaved = FTask;
    accept();
}

bool ExecuteNewTaskWizard(scheduler::TaskScheduler &Scheduler, std::optional<ScheduledTask> &Task,
                          const QString &ApplicationName, QWidget *Parent)
{
    TNewTaskWizard wizard(Scheduler, Parent);
    wizard.SetApplication(ApplicationName);
    const bool finished = wizard.exec() == QDialog::Accepted;
    // After a cancel Task becomes empty, because FSaved is set only on the path that accepts.
    Task = wizard.SavedTask();
    return finished;
}
