/*
 * Puts the batch-file model on screen and connects a TBatchFileCreator's UI callbacks to Qt
 * windows. The dialog copies the model's logon texts and file names into its widgets on
 * construction and keeps the three names in step when a session file is browsed. On OK or Schedule
 * it copies the edits back and calls the matching model method through Finish; the model's result
 * decides whether the dialog closes, and an exception is shown while the dialog stays open.
 * BindBatchFileCreateUI fills the creator's hooks with the modal dialog, message boxes, a
 * read-only viewer and the task list.
 */
#include "ui/tasks/ULogonBatchFileCreateDlg.h"

#include "session/UBatchFileCreator.h"
#include "session/UBatchOptions.h"
#include "ui/sql/UTextViewerForm.h"
#include "ui/tasks/UTaskList.h"

#include "ui_ULogonBatchFileCreateDlg.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// Shows a written batch file in a read-only window: reading it never runs it.
void ShowFile(QWidget *Owner, const QString &FileName)
{
    QFile file(FileName);
    // A file that cannot be opened is reported in a message box and no viewer appears.
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(Owner, QStringLiteral("Error Message"),
                              QStringLiteral("Cannot open %1: %2").arg(FileName, file.errorString()));
        return;
    }
    // The viewer is shown non-modally and frees itself when closed, so ShowFile returns at once.
    auto *viewer = new TTextViewerForm(Owner);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setWindowTitle(FileName);
    // The bytes are decoded with the local 8-bit encoding.
    viewer->SetText(QString::fromLocal8Bit(file.readAll()));
    viewer->resize(640, 200);
    viewer->show();
}

// A side without a logon has nothing to show.
void ShowDB(QGroupBox *Panel, QLabel *TypeLabel, const QString &Type, QLabel *OptionLabel, const QString &Option)
{
    TypeLabel->setText(Type);
    OptionLabel->setText(Option);
    // Example: an empty type and an empty option hide the whole group; either text non-empty shows
    // it.
    Panel->setVisible(!Type.isEmpty() || !Option.isEmpty());
}

} // namespace

TLogonBatchFileCreateDlg::TLogonBatchFileCreateDlg(TLogonBatchFileCreateModel &Model, QWidget *parent)
    : QDialog(parent), FModel(Model), ui(std::make_unique<Ui::TLogonBatchFileCreateDlg>())
{
    ui->setupUi(this);
    ShowDB(ui->pnlSourceDB, ui->lblSourceDBType, FModel.GetSourceDBTypeText(), ui->lblSourceDBOptionString,
           FModel.GetSourceOptionString());
    ShowDB(ui->pnlDestDB, ui->lblDestDBType, FModel.GetDestDBTypeText(), ui->lblDestDBOptionString,
           FModel.GetDestOptionString());
    ui->edtSessionFile->setText(FModel.SessionFile);
    ui->edtLogFile->setText(FModel.LogFile);
    ui->edtBatchFile->setText(FModel.BatchFile);
    // Only the session browse opens an existing file; the log and batch browses use a save dialog,
    // so a new name can be typed.
    BrowseFor(ui->edtSessionFileBrowse, ui->edtSessionFile, false,
              QStringLiteral("Session files (*.uld *.ulq *.uls *.ula);;All Files (*)"));
    BrowseFor(ui->edtLogFileBrowse, ui->edtLogFile, true, QStringLiteral("Log files (*.log);;All Files (*)"));
    BrowseFor(ui->edtBatchFileBrowse, ui->edtBatchFile, true,
              QStringLiteral("Batch files (*.%1)").arg(TBatchOptions::BatchFileExt().mid(1)));
    connect(ui->btnOK, &QPushButton::clicked, this, &TLogonBatchFileCreateDlg::Ok);
    connect(ui->btnScheduleTask, &QPushButton::clicked, this, &TLogonBatchFileCreateDlg::ScheduleTask);
    // Width is fixed at 640 pixels while height follows the layout's size hint.
    resize(640, sizeHint().height());
}

TLogonBatchFileCreateDlg::~TLogonBatchFileCreateDlg() = default;

void TLogonBatchFileCreateDlg::BrowseFor(QToolButton *Button, QLineEdit *Edit, bool Save, const QString &Filter)
{
    connect(Button, &QToolButton::clicked, this, [this, Edit, Save, Filter] {
        const QString file = Save ? QFileDialog::getSaveFileName(this, QString(), Edit->text(), Filter)
                                  : QFileDialog::getOpenFileName(this, QString(), Edit->text(), Filter);
        // A cancelled file dialog returns an empty name, which leaves the edit unchanged.
        if (file.isEmpty())
            return;
        if (Edit == ui->edtSessionFile) {
            // Choosing the session proposes the log and batch files beside it.
            FModel.SetSessionFile(file);
            // All three edits are refilled from the model rather than from file, so the user sees
            // whatever SetSessionFile made of the names.
            ui->edtSessionFile->setText(FModel.SessionFile);
            ui->edtLogFile->setText(FModel.LogFile);
            ui->edtBatchFile->setText(FModel.BatchFile);
        } else {
            Edit->setText(file);
        }
    });
}

void TLogonBatchFileCreateDlg::CopyEdits()
{
    // Runs before every model action, so the model acts on what is in the edits now, not on the
    // names it gave at construction.
    FModel.SessionFile = ui->edtSessionFile->text();
    FModel.LogFile = ui->edtLogFile->text();
    FModel.BatchFile = ui->edtBatchFile->text();
}

void TLogonBatchFileCreateDlg::Finish(bool (TLogonBatchFileCreateModel::*Button)())
{
    CopyEdits();
    bool done = false;
    try {
        // Button is a pointer to member, so Ok and ScheduleTask share one path of copy, call,
        // error message and close.
        done = (FModel.*Button)();
    } catch (const std::exception &error) {
        // A file that cannot be written: the dialog stays so the name can be mended.
        QMessageBox::critical(this, QStringLiteral("Error Message"), QString::fromUtf8(error.what()));
        return;
    }
    // A false result leaves the dialog open; Finish shows nothing itself in that case.
    if (done)
        accept();
}

void TLogonBatchFileCreateDlg::Ok()
{
    Finish(&TLogonBatchFileCreateModel::Ok);
}

void TLogonBatchFileCreateDlg::ScheduleTask()
{
    Finish(&TLogonBatchFileCreateModel::ScheduleTask);
}

void BindBatchFileCreateUI(TBatchFileCreator &Creator, QWidget *Owner, TSchedulerFactory MakeScheduler)
{
    // An empty factory falls back to the default scheduler, so callers pass one only to replace
    // it.
    if (!MakeScheduler)
        MakeScheduler = &TTaskListForm::CreateDefaultScheduler;
    // Each hook captures Owner by value and outlives this call, so Owner must stay alive as long
    // as the creator may call the hooks.
    Creator.UI.ShowDialog = [Owner](TLogonBatchFileCreateModel &Model) {
        TLogonBatchFileCreateDlg dialog(Model, Owner);
        // The dialog lives on the stack for one modal run; true only when Finish accepted it.
        return dialog.exec() == QDialog::Accepted;
    };
    Creator.UI.ShowMessage = [Owner](const QString &Text) {
        QMessageBox::information(Owner, QStringLiteral("Create Batch File"), Text);
    };
    Creator.UI.OpenInEditor = [Owner](const QString &FileName) { ShowFile(Owner, FileName); };
    Creator.UI.ScheduleTask = [Owner, MakeScheduler](const QString &BatchFile) {
        // A new scheduler is made on each request; any std::exception from making it, proposing
        // the task or running the list is shown instead of reaching the creator.
        try {
            TTaskListForm form(MakeScheduler(), Owner);
            // NewTaskFor opens the new-task wizard with the batch file as the program before the
            // list window itself is run.
            form.NewTaskFor(BatchFile);
            form.exec();
        } catch (const std::exception &error) {
            QMessageBox::critical(Owner, QStringLiteral("Error Message"), QString::fromUtf8(error.what()));
        }
    };
}
