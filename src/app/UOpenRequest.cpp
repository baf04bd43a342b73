/*
 * Opens a file named on the window-mode command line in two steps. Prepare runs before the main
 * form shows: it classifies the file and logs on, both sides from a session file's SourceDB and
 * TargetDB sections, or the destination from an Access path, collecting problems as text. Finish
 * queues Complete on the form's event loop. Complete waits until no modal dialog is open, then
 * opens the session in a wizard or reports what went wrong.
 */
#include "app/UOpenRequest.h"

#include "app/UAppSettings.h"
#include "app/UDBConvertApp.h"
#include "app/UMyIniFile.h"
#include "app/USessionFileCheck.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "log/ULog.h"
#include "session/UConvertSessionObjectFactory.h"
#include "ui/main/UDialogFactory.h"
#include "ui/main/UMainForm.h"
#include "util/Exception.h"
#include "util/StringList.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

namespace {

// How often Finish looks again while a start-up dialog (logon, a message) is open.
constexpr int kRetryMilliseconds = 200;

bool IsConnected(const TDBObjectFactory *Side)
{
    return Side != nullptr && Side->GetLogon() != nullptr && Side->GetLogon()->IsConnected();
}

bool SessionHasSection(const QString &FileName, const QString &Section)
{
    // Section names are compared exactly, case included, against every header in the file.
    StringList sections;
    TMyIniFile(FileName).ReadSections(sections);
    for (int i = 0; i < sections.count(); ++i) {
        if (sections.at(i) == Section)
            return true;
    }
    return false;
}

} // namespace

TOpenRequest::TOpenRequest(const QString &FileName, TConvertSessionObjectFactory *SessionFactory)
    : FFileName(FileName), FSessionFactory(SessionFactory)
{
}

TOpenRequest::TKind TOpenRequest::Kind() const
{
    // Read from disk both in Prepare and in Complete; the session factory recognises sessions
    // whatever their suffix, and only .mdb and .accdb in any case count as Access.
    if (!QFileInfo(FFileName).isFile())
        return TKind::Unknown;
    if (FSessionFactory != nullptr && FSessionFactory->IsSessionFile(FFileName))
        return TKind::Session;
    const QString suffix = QFileInfo(FFileName).suffix().toLower();
    if (suffix == QLatin1String("mdb") || suffix == QLatin1String("accdb"))
        return TKind::Access;
    return TKind::Unknown;
}

void TOpenRequest::Prepare()
{
    TLog::Global()->Info(QStringLiteral("Open: ") + FFileName);
    switch (Kind()) {
    case TKind::Session:
        // ShowLaunch is cleared for the session case only and restored from FLauncherWasShown in
        // Complete.
        FLauncherWasShown = ShowLaunch;
        ShowLaunch = false;
        LogonFromSession();
        break;
    case TKind::Access:
        LogonToAccessFile();
        break;
    case TKind::Unknown:
        break;
    }
}

void TOpenRequest::LogonFromSession()
{
    // A file that fails the check stops both logons, and its problem is reported instead of any
    // logon error.
    const QString problem = TSessionFileCheck::CheckFile(FFileName);
    if (!problem.isEmpty()) {
        FFileProblem = QStringLiteral("invalid session file: ") + problem;
        return;
    }
    const struct {
        TDBObjectFactory *side;
        QString section;
    } sides[] = {{SourceDBObjectFactory, QStringLiteral("SourceDB")}, {DestDBObjectFactory, QStringLiteral("TargetDB")}};
    for (const auto &side : sides) {
        if (side.side == nullptr || IsConnected(side.side))
            continue;
        if (!SessionHasSection(FFileName, side.section)) {
            // Each failure ends with CR LF, so one message can list both sides before Complete's
            // closing advice.
            FLogonProblem += QStringLiteral("The session has no [") + side.section + QStringLiteral("] section.\r\n");
            continue;
        }
        try {
            side.side->GetLogon()->LogonFromIni(FFileName, side.section);
        } catch (const Exception &error) {
            FLogonProblem += error.message() + QStringLiteral("\r\n");
        }
    }
}

void TOpenRequest::LogonToAccessFile()
{
    if (DestDBObjectFactory == nullptr)
        return;
    try {
        // Only the destination logs on, with the path as its single access_database parameter.
        DestDBObjectFactory->GetLogon()->LogonFromParams(StringList{QStringLiteral("access_database=") + FFileName});
    } catch (const Exception &error) {
        FLogonProblem = error.message();
    }
}

void TOpenRequest::Finish(TMainForm &Form)
{
    // The form is the timer's context, so the call is dropped if the form is gone; this object
    // must live until Complete has run.
    QTimer::singleShot(0, &Form, [this, &Form] { Complete(Form); });
}

void TOpenRequest::Complete(TMainForm &Form)
{
    // The logon dialog or the launcher of the window's start-up is still open.
    if (QApplication::activeModalWidget() != nullptr) {
        QTimer::singleShot(kRetryMilliseconds, &Form, [this, &Form] { Complete(Form); });
        return;
    }
    switch (Kind()) {
    case TKind::Session:
        ShowLaunch = FLauncherWasShown;
        if (!FFileProblem.isEmpty())
            ShowProblem(Form, FFileProblem);
        else if (IsConnected(SourceDBObjectFactory) && IsConnected(DestDBObjectFactory)) {
            const QString convertType = FSessionFactory->ReadSessionTypeOptions(FFileName)->ConvertType;
            Form.DialogFactory()->OpenSessionInWizard(convertType, FFileName);
        } else {
            ShowProblem(Form, FLogonProblem + QStringLiteral("The session opens once both databases are logged on to; "
                                                             "log on, then open it from the launcher."));
        }
        break;
    case TKind::Access:
        if (!FLogonProblem.isEmpty())
            ShowProblem(Form, FLogonProblem);
        break;
    case TKind::Unknown:
        // Unknown covers both a missing file and a file of another type, so the file is tested
        // again to pick the message.
        ShowProblem(Form, QFileInfo(FFileName).isFile()
                              ? QStringLiteral("It is neither a session file (.uld, .ulq, .ula, .uls) nor an Access "
                                               "database (.mdb, .accdb).")
                              : QStringLiteral("The file does not exist."));
        break;
    }
}

void TOpenRequest::ShowProblem(TMainForm &Form, const QString &Problem) const
{
    // Trimming drops the trailing CR LF of collected logon errors; the message is logged as an
    // error and also shown.
    const QString message = QStringLiteral("Cannot open \"") + FFileName + QStringLiteral("\".\r\n") + Problem.trimmed();
    TLog::Global()->Error(message);
    QMessageBox::warning(&Form, QStringLiteral("Quillmoor"), message);
}
