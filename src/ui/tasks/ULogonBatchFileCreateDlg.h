// The "Create Batch File" dialog over its model (TLogonBatchFileCreateModel).
#pragma once

#include "platform/scheduler/TaskScheduler.h"
#include "session/ULogonBatchFileCreateModel.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLineEdit;
class QToolButton;
class TBatchFileCreator;

namespace Ui {
class TLogonBatchFileCreateDlg;
}

/// Shows the two logons (kind and command-line text, password masked) and the session, log and
/// batch file edits; "OK" and "Create && Schedule Task" hand the edits to the model, which
/// validates, writes the logons into the session file and the batch file, and reports.
class TLogonBatchFileCreateDlg : public QDialog
{
    Q_OBJECT
public:
    TLogonBatchFileCreateDlg(TLogonBatchFileCreateModel &Model, QWidget *parent = nullptr);
    ~TLogonBatchFileCreateDlg() override;

private:
    void BrowseFor(QToolButton *Button, QLineEdit *Edit, bool Save, const QString &Filter);
    void CopyEdits();
    void Ok();
    void ScheduleTask();
    void Finish(bool (TLogonBatchFileCreateModel::*Button)());

    TLogonBatchFileCreateModel &FModel;
    std::unique_ptr<Ui::TLogonBatchFileCreateDlg> ui;
};

/// Where scheduled tasks go; the user's own scheduler unless a test puts another in its place.
using TSchedulerFactory = std::function<std::unique_ptr<scheduler::TaskScheduler>()>;

/// Binds a batch-file creator to these windows: the dialog over Owner, message boxes, the
/// written file shown read-only, and the task list (over the scheduler MakeScheduler makes, the
/// user's own by default) opened with the batch file proposed for a new task.
void BindBatchFileCreateUI(TBatchFileCreator &Creator, QWidget *Owner, TSchedulerFactory MakeScheduler = {});
