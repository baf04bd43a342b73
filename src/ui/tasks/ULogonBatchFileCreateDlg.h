// The "Create Batch File" dialog over its model (TLogonBatchFileCreateModel).
#pragma once

#include "platform/scheduler/TaskScheduler.h"
#include "session/ULogonBatchFileCreateModel.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class TBatchFileCreator;

/// Shows the two logons (kind and command-line text, password masked) and the session, log and
/// batch file edits; "OK" and "Create && Schedule Task" hand the edits to the model, which
/// validates, writes the logons into the session file and the batch file, and reports.
class TLogonBatchFileCreateDlg : public QDialog
{
    Q_OBJECT
public:
    TLogonBatchFileCreateDlg(TLogonBatchFileCreateModel &Model, QWidget *parent = nullptr);

private:
    QWidget *MakeDBPanel(const QString &TypeName, const QString &Type, const QString &OptionName,
                         const QString &Option);
    QLineEdit *FileRow(class QFormLayout *Form, const QString &Name, const QString &Caption, const QString &Text,
                       bool Save, const QString &Filter);
    void CopyEdits();
    void Ok();
    void ScheduleTask();
    void Finish(bool (TLogonBatchFileCreateModel::*Button)());

    TLogonBatchFileCreateModel &FModel;
    QLineEdit *FSessionFile, *FLogFile, *FBatchFile;
};

/// Where scheduled tasks go; the user's own scheduler unless a test puts another in its place.
using TSchedulerFactory = std::function<std::unique_ptr<scheduler::TaskScheduler>()>;

/// Binds a batch-file creator to these windows: the dialog over Owner, message boxes, the
/// written file shown read-only, and the task list (over the scheduler MakeScheduler makes, the
/// user's own by default) opened with the batch file proposed for a new task.
void BindBatchFileCreateUI(TBatchFileCreator &Creator, QWidget *Owner, TSchedulerFactory MakeScheduler = {});
