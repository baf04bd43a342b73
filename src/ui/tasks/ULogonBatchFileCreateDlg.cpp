#include "ui/tasks/ULogonBatchFileCreateDlg.h"

#include "session/UBatchFileCreator.h"
#include "session/UBatchOptions.h"
#include "ui/tasks/UTaskList.h"

#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *Named(const QString &Name, const QString &Text)
{
    auto *label = new QLabel(Text);
    label->setObjectName(Name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

// Shows a written batch file in a read-only window: reading it never runs it.
void ShowFile(QWidget *Owner, const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(Owner, QStringLiteral("Error Message"),
                              QStringLiteral("Cannot open %1: %2").arg(FileName, file.errorString()));
        return;
    }
    auto *viewer = new QDialog(Owner);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setObjectName(QStringLiteral("BatchFileViewer"));
    viewer->setWindowTitle(FileName);
    auto *text = new QPlainTextEdit(QString::fromLocal8Bit(file.readAll()));
    text->setReadOnly(true);
    text->setAccessibleName(QStringLiteral("Batch file"));
    auto *layout = new QVBoxLayout(viewer);
    layout->addWidget(text);
    viewer->resize(640, 160);
    viewer->show();
}

} // namespace

TLogonBatchFileCreateDlg::TLogonBatchFileCreateDlg(TLogonBatchFileCreateModel &Model, QWidget *parent)
    : QDialog(parent), FModel(Model)
{
    setObjectName(QStringLiteral("LogonBatchFileCreateDlg"));
    setWindowTitle(QStringLiteral("Create Batch File"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MakeDBPanel(QStringLiteral("lblSourceDBType"), FModel.GetSourceDBTypeText(),
                                  QStringLiteral("lblSourceDBOptionString"), FModel.GetSourceOptionString()));
    layout->addWidget(MakeDBPanel(QStringLiteral("lblDestDBType"), FModel.GetDestDBTypeText(),
                                  QStringLiteral("lblDestDBOptionString"), FModel.GetDestOptionString()));

    const QString ext = TBatchOptions::BatchFileExt().mid(1);
    auto *files = new QFormLayout;
    FSessionFile = FileRow(files, QStringLiteral("edtSessionFile"), QStringLiteral("Session File"), FModel.SessionFile,
                           false, QStringLiteral("Session files (*.uld *.ulq *.uls *.ula);;All Files (*)"));
    FLogFile = FileRow(files, QStringLiteral("edtLogFile"), QStringLiteral("Log File"), FModel.LogFile, true,
                       QStringLiteral("Log files (*.log);;All Files (*)"));
    FBatchFile = FileRow(files, QStringLiteral("edtBatchFile"), QStringLiteral("Batch File"), FModel.BatchFile, true,
                         QStringLiteral("Batch files (*.%1)").arg(ext));
    layout->addLayout(files);
    layout->addStretch();

    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *schedule = new QPushButton(QStringLiteral("Create && Schedule Task"));
    schedule->setObjectName(QStringLiteral("btnScheduleTask"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(schedule);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TLogonBatchFileCreateDlg::Ok);
    connect(schedule, &QPushButton::clicked, this, &TLogonBatchFileCreateDlg::ScheduleTask);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, sizeHint().height());
}

QWidget *TLogonBatchFileCreateDlg::MakeDBPanel(const QString &TypeName, const QString &Type,
                                               const QString &OptionName, const QString &Option)
{
    auto *panel = new QGroupBox;
    auto *layout = new QVBoxLayout(panel);
    QLabel *type = Named(TypeName, Type);
    QFont bold = type->font();
    bold.setBold(true);
    type->setFont(bold);
    layout->addWidget(type);
    layout->addWidget(Named(OptionName, Option));
    // A side without a logon has nothing to show.
    panel->setVisible(!Type.isEmpty() || !Option.isEmpty());
    return panel;
}

QLineEdit *TLogonBatchFileCreateDlg::FileRow(QFormLayout *Form, const QString &Name, const QString &Caption,
                                             const QString &Text, bool Save, const QString &Filter)
{
    auto *edit = new QLineEdit(Text);
    edit->setObjectName(Name);
    edit->setMinimumWidth(420);
    auto *browse = new QPushButton(QStringLiteral("..."));
    browse->setObjectName(Name + QStringLiteral("Browse"));
    browse->setMaximumWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    browse->setAccessibleName(QStringLiteral("Browse for the %1").arg(Caption.toLower()));
    auto *row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(browse);
    auto *label = new QLabel(Caption);
    label->setBuddy(edit);
    Form->addRow(label, row);
    connect(browse, &QPushButton::clicked, this, [this, edit, Save, Filter, Name] {
        const QString file = Save ? QFileDialog::getSaveFileName(this, QString(), edit->text(), Filter)
                                  : QFileDialog::getOpenFileName(this, QString(), edit->text(), Filter);
        if (file.isEmpty())
            return;
        if (Name == QLatin1String("edtSessionFile")) {
            // Choosing the session proposes the log and batch files beside it.
            FModel.SetSessionFile(file);
            FSessionFile->setText(FModel.SessionFile);
            FLogFile->setText(FModel.LogFile);
            FBatchFile->setText(FModel.BatchFile);
        } else {
            edit->setText(file);
        }
    });
    return edit;
}

void TLogonBatchFileCreateDlg::CopyEdits()
{
    FModel.SessionFile = FSessionFile->text();
    FModel.LogFile = FLogFile->text();
    FModel.BatchFile = FBatchFile->text();
}

void TLogonBatchFileCreateDlg::Finish(bool (TLogonBatchFileCreateModel::*Button)())
{
    CopyEdits();
    bool done = false;
    try {
        done = (FModel.*Button)();
    } catch (const std::exception &error) {
        // A file that cannot be written: the dialog stays so the name can be mended.
        QMessageBox::critical(this, QStringLiteral("Error Message"), QString::fromUtf8(error.what()));
        return;
    }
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
    if (!MakeScheduler)
        MakeScheduler = &TTaskListForm::CreateDefaultScheduler;
    Creator.UI.ShowDialog = [Owner](TLogonBatchFileCreateModel &Model) {
        TLogonBatchFileCreateDlg dialog(Model, Owner);
        return dialog.exec() == QDialog::Accepted;
    };
    Creator.UI.ShowMessage = [Owner](const QString &Text) {
        QMessageBox::information(Owner, QStringLiteral("Create Batch File"), Text);
    };
    Creator.UI.OpenInEditor = [Owner](const QString &FileName) { ShowFile(Owner, FileName); };
    Creator.UI.ScheduleTask = [Owner, MakeScheduler](const QString &BatchFile) {
        try {
            TTaskListForm form(MakeScheduler(), Owner);
            form.NewTaskFor(BatchFile);
            form.exec();
        } catch (const std::exception &error) {
            QMessageBox::critical(Owner, QStringLiteral("Error Message"), QString::fromUtf8(error.what()));
        }
    };
}
