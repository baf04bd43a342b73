/*
 * Runs the task list and the log viewer modally over the main form. A std::exception from building
 * or running the task list is shown in a critical box.
 */
#include "ui/main/UConvertFormManager.h"

#include "ui/sql/ULogViewerForm.h"
#include "ui/tasks/UTaskList.h"

#include <QMessageBox>

void TConvertFormManager::ShowTaskList()
{
    try {
        TTaskListForm form(TTaskListForm::CreateDefaultScheduler(), MainForm());
        form.exec();
    } catch (const std::exception &error) {
        QMessageBox::critical(MainForm(), QStringLiteral("Error Message"), QString::fromUtf8(error.what()));
    }
}

void TConvertFormManager::ShowLog()
{
    TLogViewerForm form(MainForm());
    form.exec();
}
