#include "ui/tasks/UTaskWizard.h"

#include "platform/scheduler/CrontabCommand.h"
#include "session/UBatchOptions.h"
#include "ui/tasks/UTriggerPanels.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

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

const QString kCommentsHint = QStringLiteral("Type your comments here...");

QLineEdit *Edit(const QString &Name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(Name);
    return edit;
}

void Row(QFormLayout *Form, const QString &Caption, QWidget *Field)
{
    auto *label = new QLabel(Caption);
    label->setBuddy(Field);
    Form->addRow(label, Field);
}

QLabel *Wrapped(const QString &Text)
{
    auto *label = new QLabel(Text);
    label->setWordWrap(true);
    return label;
}

bool IsEvent(TriggerKind Kind)
{
    return static_cast<int>(Kind) >= static_cast<int>(TriggerKind::OnIdle);
}

} // namespace

TNewTaskWizard::TNewTaskWizard(scheduler::TaskScheduler &Scheduler, QWidget *parent)
    : QDialog(parent), FScheduler(Scheduler)
{
    setObjectName(QStringLiteral("NewTaskWizard"));
    setWindowTitle(QStringLiteral("Scheduled task wizard"));
    FPages = new QStackedWidget;
    FPages->setObjectName(QStringLiteral("pcWizard"));
    BuildCustomData();
    BuildTaskName();
    BuildTriggerDetails();
    BuildAccountInfo();
    BuildFinished();

    FBack = new QPushButton(QStringLiteral("< &Back"));
    FBack->setObjectName(QStringLiteral("btnBack"));
    FNext = new QPushButton(QStringLiteral("&Next >"));
    FNext->setObjectName(QStringLiteral("btnNext"));
    FNext->setDefault(true);
    FCancel = new QPushButton(QStringLiteral("Cancel"));
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FBack);
    buttons->addWidget(FNext);
    buttons->addSpacing(12);
    buttons->addWidget(FCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FPages, 1);
    layout->addLayout(buttons);

    connect(FNext, &QPushButton::clicked, this, &TNewTaskWizard::Next);
    connect(FBack, &QPushButton::clicked, this, &TNewTaskWizard::Back);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FTaskNameEdit, &QLineEdit::textChanged, this, &TNewTaskWizard::UpdateButtons);
    connect(FKinds, &QComboBox::currentIndexChanged, this, &TNewTaskWizard::UpdateButtons);
    connect(FPanels, &TTriggerPanels::Changed, this, &TNewTaskWizard::UpdateButtons);
    connect(FAccount, &QLineEdit::textChanged, this, &TNewTaskWizard::UpdateButtons);

    const QString user = CurrentUserName();
    FAccount->setText(user);
    FCreator->setText(user);
    FApplication->setText(TBatchOptions::GetExePath());
    resize(560, 400);
    GoTo(FCustomData);
}

QString TNewTaskWizard::CurrentUserName()
{
    return scheduler::CrontabCommand().UserName();
}

QWidget *TNewTaskWizard::AddPage(const QString &Name, const QString &Title, QWidget *Body)
{
    auto *page = new QWidget;
    page->setObjectName(Name);
    page->setAccessibleName(Title);
    // The scheduler's picture at the left of every page.
    auto *picture = new QLabel;
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(64, 64));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    picture->setFixedWidth(90);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(picture);
    layout->addWidget(Body, 1);
    FPages->addWidget(page);
    return page;
}

void TNewTaskWizard::BuildCustomData()
{
    auto *body = new QWidget;
    auto *form = new QFormLayout(body);
    FApplication = Edit(QStringLiteral("edtApplicationName"));
    auto *browse = new QPushButton(QStringLiteral("&Browse..."));
    browse->setObjectName(QStringLiteral("btnBrowse"));
    auto *application = new QHBoxLayout;
    application->addWidget(FApplication, 1);
    application->addWidget(browse);
    auto *label = new QLabel(QStringLiteral("&Application:"));
    label->setBuddy(FApplication);
    form->addRow(label, application);
    Row(form, QStringLiteral("&Parameters:"), FParameters = Edit(QStringLiteral("edtParameters")));
    Row(form, QStringLiteral("&Work Dir:"), FWorkDir = Edit(QStringLiteral("edtWorkDir")));
    Row(form, QStringLiteral("&Creator:"), FCreator = Edit(QStringLiteral("edtCreator")));
    FComments = new QPlainTextEdit(kCommentsHint);
    FComments->setObjectName(QStringLiteral("memComments"));
    Row(form, QStringLiteral("C&omments:"), FComments);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(
            this, QString(), FApplication->text(),
            QStringLiteral("Batch files (*%1);;All Files (*)").arg(TBatchOptions::BatchFileExt()));
        if (!file.isEmpty())
            FApplication->setText(file);
    });
    FCustomData = AddPage(QStringLiteral("tsCustomData"), QStringLiteral("Custom Data"), body);
}

void TNewTaskWizard::BuildTaskName()
{
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    auto *prompt = Wrapped(QStringLiteral("&Type a name for this task.  The task name can be the same name as the program name."));
    FTaskNameEdit = Edit(QStringLiteral("edtTaskName"));
    prompt->setBuddy(FTaskNameEdit);
    auto *perform = new QLabel(QStringLiteral("Perform this task:"));
    FKinds = new QComboBox;
    FKinds->setObjectName(QStringLiteral("ComboBox1"));
    perform->setBuddy(FKinds);
    const QList<TriggerKind> supported = FScheduler.SupportedTriggerKinds();
    for (const auto &entry : kEntries)
        if (supported.contains(entry.kind))
            FKinds->addItem(QString::fromLatin1(entry.text), static_cast<int>(entry.kind));
    FKinds->setCurrentIndex(0);
    layout->addWidget(prompt);
    layout->addWidget(FTaskNameEdit);
    layout->addSpacing(8);
    layout->addWidget(perform);
    layout->addWidget(FKinds);
    layout->addStretch();
    FTaskName = AddPage(QStringLiteral("tsTaskName"), QStringLiteral("Task Name"), body);
}

void TNewTaskWizard::BuildTriggerDetails()
{
    FPanels = new TTriggerPanels;
    FTriggerDetails = AddPage(QStringLiteral("tsTriggerDetails"), QStringLiteral("Trigger Details"), FPanels);
}

void TNewTaskWizard::BuildAccountInfo()
{
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    auto *form = new QFormLayout;
    FAccount = Edit(QStringLiteral("edtAccount"));
    FPassword = Edit(QStringLiteral("edtPassword1"));
    FPassword->setEchoMode(QLineEdit::Password);
    if (FScheduler.AccountsSupported()) {
        layout->addWidget(Wrapped(QStringLiteral(
            "Enter the name and password of a Windows user.  The task will run as if it was started by that user.")));
        Row(form, QStringLiteral("Enter the user n&ame:"), FAccount);
        Row(form, QStringLiteral("Enter the &password:"), FPassword);
    } else {
        // The store runs every task as its owner: there is nothing to choose and no password.
        layout->addWidget(Wrapped(QStringLiteral(
            "The task will run as the user whose crontab holds it, as if it was started by that user. "
            "No password is needed and none is stored.")));
        FAccount->setReadOnly(true);
        Row(form, QStringLiteral("The task runs as:"), FAccount);
        FPassword->setParent(body);
        FPassword->hide();
    }
    layout->addLayout(form);
    layout->addStretch();
    FAccountInfo = AddPage(QStringLiteral("tsAccountInfo"), QStringLiteral("Account Info"), body);
}

void TNewTaskWizard::BuildFinished()
{
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    FTaskResult = new QLabel;
    FTaskResult->setObjectName(QStringLiteral("lblTaskResult"));
    QFont bold = FTaskResult->font();
    bold.setBold(true);
    FTaskResult->setFont(bold);
    FTaskNextTime = Wrapped(QString());
    FTaskNextTime->setObjectName(QStringLiteral("lblTaskNextTime"));
    FTaskNextTime->setFont(bold);
    layout->addWidget(new QLabel(QStringLiteral("You have successfully scheduled the following task:")));
    layout->addWidget(FTaskResult);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(QStringLiteral("The scheduler will perform this task:")));
    layout->addWidget(FTaskNextTime);
    layout->addStretch();
    layout->addWidget(new QLabel(QStringLiteral("Click Finish to add this task to your schedule.")));
    FFinished = AddPage(QStringLiteral("tsFinished"), QStringLiteral("Finish"), body);
}

void TNewTaskWizard::SetApplication(const QString &ApplicationName)
{
    if (!ApplicationName.isEmpty())
        FApplication->setText(ApplicationName);
}

std::optional<TriggerKind> TNewTaskWizard::ChosenKind() const
{
    if (FKinds->currentIndex() < 0)
        return std::nullopt;
    const auto kind = static_cast<TriggerKind>(FKinds->currentData().toInt());
    return kind == TriggerKind::MonthlyByDate ? FPanels->MonthlyKind() : kind;
}

void TNewTaskWizard::GoTo(QWidget *Page)
{
    FPages->setCurrentWidget(Page);
    if (FTask) {
        FTaskResult->setText(FTask->Name);
        FTaskNextTime->setText(FTask->ScheduleText());
    }
    UpdateButtons();
}

void TNewTaskWizard::UpdateButtons()
{
    QWidget *page = FPages->currentWidget();
    FBack->setEnabled(page != FCustomData);
    FNext->setText(page == FFinished ? QStringLiteral("&Finish") : QStringLiteral("&Next >"));
    bool enabled = true;
    if (page == FTaskName)
        enabled = FKinds->currentIndex() >= 0 && !FTaskNameEdit->text().isEmpty();
    else if (page == FTriggerDetails)
        enabled = ChosenKind() && FPanels->IsComplete(*ChosenKind());
    else if (page == FAccountInfo)
        enabled = !FAccount->text().isEmpty();
    FNext->setEnabled(enabled);
}

bool TNewTaskWizard::MakeTask()
{
    const QString name = FTaskNameEdit->text();
    if (std::optional<ScheduledTask> existing = FScheduler.Find(name)) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Confirm"),
            QStringLiteral("A task with the name %1 already exists.  Do you want to replace it?").arg(name),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
        FTask = *existing;
        FTask->Name = existing->Name;
    } else {
        FTask = ScheduledTask{};
        FTask->Name = name;
    }
    FTask->Application = FApplication->text();
    FTask->WorkingDirectory = FWorkDir->text();
    FTask->Comment = FComments->toPlainText() == kCommentsHint ? QString() : FComments->toPlainText();
    FTask->Creator = FCreator->text();
    // The program itself learns from its last argument which task started it.
    FTask->Parameters = FApplication->text() == TBatchOptions::GetExePath()
                            ? FParameters->text() + QLatin1Char(' ') + name
                            : FParameters->text();
    TaskTrigger trigger;
    trigger.Kind = *ChosenKind();
    trigger.BeginDate = QDate::currentDate();
    if (trigger.IsEventKind())
        trigger.StartTime = QTime::currentTime();
    FTask->Triggers = {trigger};
    return true;
}

void TNewTaskWizard::Next()
{
    QWidget *page = FPages->currentWidget();
    if (page == FCustomData) {
        GoTo(FTaskName);
    } else if (page == FTaskName) {
        if (!ChosenKind() || !MakeTask())
            return;
        const TriggerKind kind = *ChosenKind();
        if (IsEvent(kind)) {
            GoTo(FAccountInfo);
        } else {
            FPanels->ShowKind(kind);
            GoTo(FTriggerDetails);
        }
    } else if (page == FTriggerDetails) {
        TaskTrigger trigger;
        trigger.Kind = *ChosenKind();
        FPanels->WriteTo(trigger);
        FTask->Triggers = {trigger};
        GoTo(FAccountInfo);
    } else if (page == FAccountInfo) {
        if (FAccount->text().trimmed().isEmpty())
            return;
        // Only a scheduler that runs tasks under chosen accounts hears of one; no password is
        // kept in the task either way.
        FTask->AccountName = FScheduler.AccountsSupported() ? FAccount->text().trimmed() : QString();
        GoTo(FFinished);
    } else {
        Finish();
    }
}

void TNewTaskWizard::Back()
{
    QWidget *page = FPages->currentWidget();
    if (page == FTaskName) {
        GoTo(FCustomData);
    } else if (page == FTriggerDetails || (page == FAccountInfo && IsEvent(FTask->Triggers.value(0).Kind))) {
        // Nothing was saved: the task made so far is simply dropped, and made again (with the
        // question about an existing name) by the next Next.
        FTask.reset();
        GoTo(FTaskName);
    } else if (page == FAccountInfo) {
        GoTo(FTriggerDetails);
    } else if (page == FFinished) {
        GoTo(FAccountInfo);
    }
}

void TNewTaskWizard::Finish()
{
    try {
        FScheduler.Save(*FTask);
    } catch (const std::exception &error) {
        QMessageBox::critical(this, QStringLiteral("Error Message"), QString::fromUtf8(error.what()));
        return;
    }
    FSaved = FTask;
    accept();
}

bool ExecuteNewTaskWizard(scheduler::TaskScheduler &Scheduler, std::optional<ScheduledTask> &Task,
                          const QString &ApplicationName, QWidget *Parent)
{
    TNewTaskWizard wizard(Scheduler, Parent);
    wizard.SetApplication(ApplicationName);
    const bool finished = wizard.exec() == QDialog::Accepted;
    Task = wizard.SavedTask();
    return finished;
}
