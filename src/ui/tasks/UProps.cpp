#include "ui/tasks/UProps.h"

#include "session/UBatchOptions.h"
#include "ui/tasks/UTriggerPanels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

using scheduler::ScheduledTask;

namespace {

QLineEdit *Edit(const QString &Name, const QString &Text)
{
    auto *edit = new QLineEdit(Text);
    edit->setObjectName(Name);
    return edit;
}

void Row(QFormLayout *Form, const QString &Caption, QWidget *Field)
{
    auto *label = new QLabel(Caption);
    label->setBuddy(Field);
    Form->addRow(label, Field);
}

// "long time, long date", or "Never".
QString RunTimeText(const std::optional<QDateTime> &Time)
{
    if (!Time)
        return QStringLiteral("Never");
    const QLocale locale;
    return locale.toString(Time->time(), QLocale::LongFormat) + QStringLiteral(", ")
           + locale.toString(Time->date(), QLocale::LongFormat);
}

} // namespace

TPropsDlg::TPropsDlg(scheduler::TaskScheduler &Scheduler, ScheduledTask Task, QWidget *parent)
    : QDialog(parent), FScheduler(Scheduler), FTask(std::move(Task))
{
    setObjectName(QStringLiteral("PropsDlg"));
    setWindowTitle(QStringLiteral("%1 Properties").arg(FTask.Name));
    auto *tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("pcProps"));
    tabs->addTab(MakeTaskTab(), QStringLiteral("Task"));
    tabs->addTab(MakeScheduleTab(), QStringLiteral("Schedule"));
    tabs->addTab(MakeSettingsTab(), QStringLiteral("Settings"));
    tabs->addTab(MakeCustomTab(), QStringLiteral("Custom"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TPropsDlg::Save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addWidget(buttons);
    resize(520, 440);
}

QWidget *TPropsDlg::MakeTaskTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsTask"));
    auto *form = new QFormLayout(tab);
    auto *name = new QLabel(FTask.Name);
    name->setObjectName(QStringLiteral("lblTaskName"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    form->addRow(name);
    FApplication = Edit(QStringLiteral("edtApplicationName"), FTask.Application);
    FApplication->setReadOnly(true);
    auto *browse = new QPushButton(QStringLiteral("&Browse..."));
    browse->setObjectName(QStringLiteral("btnBrowse"));
    auto *application = new QHBoxLayout;
    application->addWidget(FApplication, 1);
    application->addWidget(browse);
    auto *label = new QLabel(QStringLiteral("R&un:"));
    label->setBuddy(FApplication);
    form->addRow(label, application);
    Row(form, QStringLiteral("&Parameters:"), FParameters = Edit(QStringLiteral("edtParameters"), FTask.Parameters));
    Row(form, QStringLiteral("&Work Dir:"), FWorkDir = Edit(QStringLiteral("edtWorkDir"), FTask.WorkingDirectory));
    Row(form, QStringLiteral("&Creator:"), FCreator = Edit(QStringLiteral("edtCreator"), FTask.Creator));
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(
            this, QString(), FApplication->text(),
            QStringLiteral("Batch files (*%1);;All Files (*)").arg(TBatchOptions::BatchFileExt()));
        if (!file.isEmpty())
            FApplication->setText(file);
    });
    return tab;
}

QWidget *TPropsDlg::MakeScheduleTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsSchedule"));
    auto *layout = new QVBoxLayout(tab);
    auto *times = new QFormLayout;
    auto *last = new QLabel(RunTimeText(FTask.LastRunTime));
    last->setObjectName(QStringLiteral("lblLastRunTime"));
    auto *next = new QLabel(RunTimeText(FTask.NextRunTime()));
    next->setObjectName(QStringLiteral("lblNextRunTime"));
    times->addRow(QStringLiteral("Last Run Time:"), last);
    times->addRow(QStringLiteral("Next Run Time:"), next);
    layout->addLayout(times);
    FSchedule = new QComboBox;
    FSchedule->setObjectName(QStringLiteral("cbSchedule"));
    FSchedule->setAccessibleName(QStringLiteral("Schedule"));
    for (const scheduler::TaskTrigger &trigger : FTask.Triggers)
        FSchedule->addItem(trigger.ScheduleText());
    layout->addWidget(FSchedule);
    FPanels = new TTriggerPanels;
    FEventText = new QLabel;
    FEventText->setObjectName(QStringLiteral("lblEventTrigger"));
    FEventText->setWordWrap(true);
    FEventText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    FTriggerArea = new QStackedWidget;
    FTriggerArea->addWidget(FPanels);
    FTriggerArea->addWidget(FEventText);
    layout->addWidget(FTriggerArea, 1);
    connect(FSchedule, &QComboBox::currentIndexChanged, this, [this](int index) {
        KeepShownTrigger();
        ShowTrigger(index);
    });
    ShowTrigger(FSchedule->currentIndex());
    return tab;
}

QWidget *TPropsDlg::MakeSettingsTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsSettings"));
    auto *layout = new QVBoxLayout(tab);
    FDisabled = new QCheckBox(QStringLiteral("Disabled"));
    FDisabled->setObjectName(QStringLiteral("ckbDisabled"));
    FDisabled->setChecked(FTask.Disabled);
    layout->addWidget(FDisabled);
    auto *note = new QLabel(QStringLiteral("A disabled task stays in the list but does not run on its schedule."));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch();
    return tab;
}

QWidget *TPropsDlg::MakeCustomTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsCustom"));
    auto *form = new QFormLayout(tab);
    FComments = new QPlainTextEdit(FTask.Comment);
    FComments->setObjectName(QStringLiteral("memComments"));
    Row(form, QStringLiteral("&Comments:"), FComments);
    return tab;
}

void TPropsDlg::ShowTrigger(int Index)
{
    FShownTrigger = Index;
    if (Index < 0 || Index >= FTask.Triggers.size()) {
        FEventText->setText(QStringLiteral("This task has no schedule."));
        FTriggerArea->setCurrentWidget(FEventText);
        return;
    }
    const scheduler::TaskTrigger &trigger = FTask.Triggers[Index];
    if (trigger.IsEventKind()) {
        FEventText->setText(trigger.ScheduleText());
        FTriggerArea->setCurrentWidget(FEventText);
    } else {
        FPanels->ReadFrom(trigger);
        FTriggerArea->setCurrentWidget(FPanels);
    }
}

void TPropsDlg::KeepShownTrigger()
{
    if (FShownTrigger < 0 || FShownTrigger >= FTask.Triggers.size())
        return;
    scheduler::TaskTrigger &trigger = FTask.Triggers[FShownTrigger];
    if (trigger.IsEventKind())
        return;
    // The monthly panel tells by date from by day of week.
    if (trigger.Kind == scheduler::TriggerKind::MonthlyByDate || trigger.Kind == scheduler::TriggerKind::MonthlyByDayOfWeek)
        trigger.Kind = FPanels->MonthlyKind();
    // The weekly and monthly panels show no start date; editing must not move the task's.
    const QDate begin = trigger.BeginDate;
    FPanels->WriteTo(trigger);
    if (trigger.Kind != scheduler::TriggerKind::Once && trigger.Kind != scheduler::TriggerKind::Daily)
        trigger.BeginDate = begin;
}

void TPropsDlg::Save()
{
    KeepShownTrigger();
    ScheduledTask task = FTask;
    task.Application = FApplication->text();
    task.Parameters = FParameters->text();
    task.WorkingDirectory = FWorkDir->text();
    task.Creator = FCreator->text();
    task.Disabled = FDisabled->isChecked();
    task.Comment = FComments->toPlainText();
    try {
        FScheduler.Save(task);
    } catch (const std::exception &error) {
        QMessageBox::critical(this, QStringLiteral("Error Message"), QString::fromUtf8(error.what()));
        return;
    }
    accept();
}

bool ExecuteTaskProperties(scheduler::TaskScheduler &Scheduler, const ScheduledTask &Task, QWidget *Parent)
{
    TPropsDlg dialog(Scheduler, Task, Parent);
    return dialog.exec() == QDialog::Accepted;
}
