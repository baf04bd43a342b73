#include "app/UDBToDB.h"

#include "app/UCmdLineProcessor.h"
#include "app/UOpenRequest.h"
#include "session/UDBToDBSessionObjectFactory.h"
#include "session/ULogonBatchFileCreator.h"
#include "ui/main/UMainForm.h"
#include "ui/support/UExceptionReportDlg.h"
#include "ui/support/UNotifyUpdateDlg.h"
#include "ui/tasks/ULogonBatchFileCreateDlg.h"
#include "util/Exception.h"

#include <QApplication>

namespace {

const QString kTitle = QStringLiteral("Quillmoor");

} // namespace

void TDBToDB::RunGUI()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
        throw Exception(QStringLiteral("TDBToDB.RunGUI: the window application is not running"));
    QGuiApplication::setApplicationDisplayName(kTitle);
    // Lets the desktop match the windows to the installed quillmoor.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("quillmoor"));
    // Shown without arguments: the main form logs on as soon as it is on screen.
    TMainForm mainForm;
    // The wizards' "Save && Make Batch File" reaches the batch-file dialog through the creator.
    if (LogonBatchFileCreator() != nullptr)
        BindBatchFileCreateUI(*LogonBatchFileCreator(), &mainForm);
    const QString openFile = TCmdLineProcessor::WindowOpenFile(QCoreApplication::arguments().mid(1));
    std::unique_ptr<TOpenRequest> openRequest;
    if (!openFile.isEmpty()) {
        openRequest = std::make_unique<TOpenRequest>(openFile, SessionObjectFactory());
        openRequest->Prepare();
    }
    mainForm.show();
    if (openRequest)
        openRequest->Finish(mainForm);
    // Asynchronous and at most once a day; start-up never waits for it.
    TNotifyUpdateDlg::NotifyUpdate(&mainForm);
    QApplication::exec();
}

std::unique_ptr<TConvertSessionObjectFactory> TDBToDB::CreateSessionObjectFactory()
{
    return std::make_unique<TDBToDBSessionObjectFactory>();
}

void TDBToDB::ShowExceptionReport(const QString &Text)
{
    ::ShowExceptionReport(Text);
}

bool TDBToDB::UseStandardDateText() const
{
    return true;
}
