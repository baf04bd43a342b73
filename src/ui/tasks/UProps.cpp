/*
 * Edits one scheduled task on a private copy and gives the result to the scheduler only when OK
 * passes its checks. The constructor fills the Task and Schedule tabs (ReadTask) and the Settings
 * tab (ReadSettings); the schedule combo holds one text per trigger in trigger order, so a combo
 * index is an index into FTask.Triggers. FShownTrigger records which trigger the shared panel
 * shows, and KeepShownTrigger writes the panel back into that trigger before another one is shown
 * or the task is saved. Durations are kept as ISO 8601 text in the task and shown as words in
 * combo boxes, converted by DurationToIso and IsoToDurationText.
 */
#include "ui/tasks/UProps.h"

#include "session/UBatchOptions.h"
#include "ui/tasks/UTaskWizard.h"
#include "ui/tasks/UTriggerPanels.h"
#include "ui/tasks/UfrmTaskAccount.h"

#include "ui_UProps.h"

#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>

using scheduler::ScheduledTask;

namespace {

// "long time, long date", or "Never".
QString RunTimeText(const std::optional<QDateTime> &Time)
{
    if (!Time)
        return QStringLiteral("Never");
    const QLocale locale;
    return locale.toString(Time->time(), QLocale::LongFormat) + QStringLiteral(", ")
           + locale.toString(Time->date(), QLocale::LongFormat);
}

// Shows a duration in its combo box, as one of the offered texts when it is one.
void ShowDuration(QComboBox *Box, const QString &Iso)
{
    // For a non-editable box setCurrentText selects a matching item; for an editable one it sets
    // the edit text.
    Box->setCurrentText(TPropsDlg::IsoToDurationText(Iso));
}

} // namespace

QString TPropsDlg::DurationToIso(const QString &Text)
{
    const QString text = Text.trimmed();
    // Only the first blank splits number from unit: "15 minutes" gives number "15" and unit
    // "minutes".
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    // A text without a blank, such as a typed "PT30M", passes through unchanged and is checked
    // later through DurationSeconds.
    if (blank < 0)
        return text;
    const QString number = text.left(blank);
    const QString unit = text.mid(blank + 1).trimmed().toLower();
    // Examples: "1 day" gives "P1D", "12 hours" gives "PT12H", "15 minutes" or "15 x" gives
    // "PT15M"; the number itself is not checked here.
    if (unit.startsWith(QLatin1Char('d')))
        return QStringLiteral("P") + number + QStringLiteral("D");
    if (unit.startsWith(QLatin1Char('h')))
        return QStringLiteral("PT") + number + QStringLiteral("H");
    return QStringLiteral("PT") + number + QStringLiteral("M");
}

QString TPropsDlg::IsoToDurationText(const QString &Iso)
{
    const std::optional<qint64> seconds = scheduler::DurationSeconds(Iso);
    // Unparsable and zero durations come back as their ISO text.
    if (!seconds || *seconds == 0)
        return Iso;
    // Units are tried from largest down, so the largest whole unit wins: 7200 seconds gives "2
    // hours", 5400 gives "90 minutes", 86400 gives "1 day".
    const struct { qint64 size; const char *one, *many; } units[] = {
        {86400, "day", "days"}, {3600, "hour", "hours"}, {60, "minute", "minutes"}};
    for (const auto &unit : units)
        if (*seconds % unit.size == 0) {
            const qint64 count = *seconds / unit.size;
            return QStringLiteral("%1 %2").arg(count).arg(QString::fromLatin1(count == 1 ? unit.one : unit.many));
        }
    // Reached only for durations that are not whole minutes, such as "PT90S".
    return Iso;
}

TPropsDlg::TPropsDlg(scheduler::TaskScheduler &Scheduler, ScheduledTask Task, QWidget *parent)
    : QDialog(parent), FScheduler(Scheduler), FTask(std::move(Task)), ui(std::make_unique<Ui::TPropsDlg>())
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("%1 Properties").arg(FTask.Name));
    // ReadTask fills cbSchedule before the currentIndexChanged connection below exists, so adding
    // the items runs no KeepShownTrigger.
    ReadTask();
    ReadSettings();
    // The interval matters only when there are restarts.
    connect(ui->speRestartCount, &QSpinBox::valueChanged, ui->cbRestartInterval,
            [this](int count) { ui->cbRestartInterval->setEnabled(count > 0); });
    // Set by hand because ReadSettings already set the count before the valueChanged connection
    // existed.
    ui->cbRestartInterval->setEnabled(FTask.RestartCount > 0);
    connect(ui->btnOK, &QPushButton::clicked, this, &TPropsDlg::Save);
    connect(ui->btnBrowse, &QPushButton::clicked, this, &TPropsDlg::Browse);
    // KeepShownTrigger runs first, while FShownTrigger still names the previous trigger;
    // ShowTrigger then moves it to the new index.
    connect(ui->cbSchedule, &QComboBox::currentIndexChanged, this, [this](int index) {
        KeepShownTrigger();
        ShowTrigger(index);
    });
    // Shows the first trigger, or the no-schedule text when the task has none and the index is -1.
    ShowTrigger(ui->cbSchedule->currentIndex());
}

TPropsDlg::~TPropsDlg() = default;

void TPropsDlg::ReadTask()
{
    ui->lblTaskName->setText(FTask.Name);
    ui->edtApplicationName->setText(FTask.Application);
    ui->edtParameters->setText(FTask.Parameters);
    ui->edtWorkDir->setText(FTask.WorkingDirectory);
    ui->edtCreator->setText(FTask.Creator);
    ui->lblLastRunTime->setText(RunTimeText(FTask.LastRunTime));
    ui->lblNextRunTime->setText(RunTimeText(FTask.NextRunTime()));
    for (const scheduler::TaskTrigger &trigger : FTask.Triggers)
        ui->cbSchedule->addItem(trigger.ScheduleText());
    ui->memComments->setPlainText(FTask.Comment);
}

void TPropsDlg::ReadSettings()
{
    ui->ckbDisabled->setChecked(FTask.Disabled);
    ui->ckbAllowOnDemand->setChecked(FTask.AllowRunOnDemand);
    ui->ckbStartOnACPower->setChecked(FTask.StartOnlyOnAcPower);
    ShowDuration(ui->cbRestartInterval, FTask.RestartInterval);
    ui->speRestartCount->setValue(FTask.RestartCount);
    const bool limited = !FTask.ExecutionTimeLimit.isEmpty();
    ui->ckbExecutionTimeLimit->setChecked(limited);
    // With no limit the box is pre-filled with 12 hours, so ticking the check box offers a value;
    // left unticked, no limit is saved.
    ShowDuration(ui->cbExecutionTimeLimit, limited ? FTask.ExecutionTimeLimit : QStringLiteral("PT12H"));
}

void TPropsDlg::Browse()
{
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), ui->edtApplicationName->text(),
        QStringLiteral("Batch files (*%1);;All Files (*)").arg(TBatchOptions::BatchFileExt()));
    if (!file.isEmpty())
        ui->edtApplicationName->setText(file);
}

void TPropsDlg::ShowTrigger(int Index)
{
    // Recorded even when out of range, so KeepShownTrigger then writes nothing back.
    FShownTrigger = Index;
    if (Index < 0 || Index >= FTask.Triggers.size()) {
        ui->lblEventTrigger->setText(QStringLiteral("This task has no schedule."));
        ui->stTrigger->setCurrentWidget(ui->lblEventTrigger);
        return;
    }
    const scheduler::TaskTrigger &trigger = FTask.Triggers[Index];
    // Event triggers have no editable panel: only their text is shown, and KeepShownTrigger never
    // writes them back.
    if (trigger.IsEventKind()) {
        ui->lblEventTrigger->setText(trigger.ScheduleText());
        ui->stTrigger->setCurrentWidget(ui->lblEventTrigger);
    } else {
        ui->pnlTriggers->ReadFrom(trigger);
        ui->stTrigger->setCurrentWidget(ui->pnlTriggers);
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
        trigger.Kind = ui->pnlTriggers->MonthlyKind();
    // The weekly and monthly panels show no start date; editing must not move the task's.
    const QDate begin = trigger.BeginDate;
    ui->pnlTriggers->WriteTo(trigger);
    // Once and Daily triggers keep the date the panel wrote; every other kind gets its earlier
    // BeginDate back.
    if (trigger.Kind != scheduler::TriggerKind::Once && trigger.Kind != scheduler::TriggerKind::Daily)
        trigger.BeginDate = begin;
}

bool TPropsDlg::WriteSettings(ScheduledTask &Task)
{
    // refuse switches to the Settings tab, warns, focuses the control at fault and returns false,
    // so each check returns its result directly.
    const auto refuse = [this](QWidget *Control, const QString &Text) {
        ui->pcProps->setCurrentWidget(ui->tsSettings);
        QMessageBox::warning(this, QStringLiteral("Warning"), Text);
        Control->setFocus();
        return false;
    };
    const QString restart = DurationToIso(ui->cbRestartInterval->currentText());
    // An interval is required only when the restart count is above zero; text that does not parse
    // counts as zero seconds through value_or(0).
    if (ui->speRestartCount->value() > 0 && scheduler::DurationSeconds(restart).value_or(0) <= 0)
        return refuse(ui->cbRestartInterval, QStringLiteral("Please enter the time between restarts, such as \"15 minutes\"."));
    const QString limit = DurationToIso(ui->cbExecutionTimeLimit->currentText());
    // Same rule for the time limit, checked only while its check box is ticked.
    if (ui->ckbExecutionTimeLimit->isChecked() && scheduler::DurationSeconds(limit).value_or(0) <= 0)
        return refuse(ui->cbExecutionTimeLimit, QStringLiteral("Please enter the longest run, such as \"12 hours\"."));
    Task.Disabled = ui->ckbDisabled->isChecked();
    Task.AllowRunOnDemand = ui->ckbAllowOnDemand->isChecked();
    Task.StartOnlyOnAcPower = ui->ckbStartOnACPower->isChecked();
    Task.RestartCount = ui->speRestartCount->value();
    // An interval that is not used keeps what the task had.
    if (Task.RestartCount > 0)
        Task.RestartInterval = restart;
    // An empty ExecutionTimeLimit means no limit, the same meaning ReadSettings gives it.
    Task.ExecutionTimeLimit = ui->ckbExecutionTimeLimit->isChecked() ? limit : QString();
    return true;
}

void TPropsDlg::Save()
{
    // The panel's edits go into FTask first, so the copy below includes them.
    KeepShownTrigger();
    // Works on a copy: if a check, the account prompt or the save fails, the dialog stays open and
    // OK can be pressed again.
    ScheduledTask task = FTask;
    task.Application = ui->edtApplicationName->text();
    task.Parameters = ui->edtParameters->text();
    task.WorkingDirectory = ui->edtWorkDir->text();
    task.Creator = ui->edtCreator->text();
    task.Comment = ui->memComments->toPlainText();
    if (!WriteSettings(task))
        return;
    // Where accounts cannot be chosen the task runs as the crontab's owner; the user sees whom
    // before it is saved, and nothing of the account is kept.
    if (!FScheduler.AccountsSupported() && !ExecuteTaskAccount(TNewTaskWizard::CurrentUserName(), this))
        return;
    try {
        // A scheduler exception is shown and the dialog stays open; accept runs only after a save
        // that did not throw.
        FScheduler.Save(task);
    } catch (const std::exception &error) {
        QMessageBox::critical(this, QStringLiteral("Error Message"), QString::fromUtf8(error.what()));
        return;
    }
    accept();
}

bool ExecuteTaskProperties(scheduler::TaskScheduler &Scheduler, const ScheduledTask &Task, QWidget *Parent)
{
    // The task is copied into the dialog, so the caller's Task is never changed; the result only
    // tells whether the scheduler saved.
    TPropsDlg dialog(Scheduler, Task, Parent);
    return dialog.exec() == QDialog::Accepted;
}
