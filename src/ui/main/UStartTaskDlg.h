// The launcher: start a wizard or reopen a saved session.
#pragma once

#include "app/URecentFileList.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TStartTaskDlg;
}
class QCommandLinkButton;
class QToolButton;

/// What the launcher's choices do; the main window supplies them. Each convert type is one of
/// "TableToTable", "QueryToTable", "TableSetToTableSet", "TableSetToTable".
struct TStartTaskEvents
{
    /// Starts a new wizard and returns when it has closed.
    std::function<void(const QString &convertType)> NewWizard;
    /// The main window's session action of the type: choose a file, open it in the wizard.
    std::function<void(const QString &convertType)> ChooseSession;
    /// Opens a remembered session file in the wizard of the type.
    std::function<void(const QString &convertType, const QString &fileName)> OpenSession;
};

/// "Start a task - Quillmoor": four wizard links, four saved-session links whose arrow buttons
/// list the recent session files of their kind, and the "Do not show on start" switch, which is
/// stored the moment it is clicked. Every choice closes the launcher once it has run.
class TStartTaskDlg : public QDialog
{
    Q_OBJECT

public:
    TStartTaskDlg(TStartTaskEvents Events, QWidget *parent = nullptr);
    ~TStartTaskDlg() override;

private:
    struct TKind {
        QString convertType;
        QCommandLinkButton *wizardLink;
        QCommandLinkButton *sessionLink;
        QToolButton *recentButton;
        TRecentFileList *recentList;
    };

    void BindKind(const TKind &Kind);
    void FillRecentMenu(const TKind &Kind);
    void NotShowClicked(bool Checked);

    std::unique_ptr<Ui::TStartTaskDlg> ui;
    TStartTaskEvents FEvents;
    TRecentFileList mlTableSessions;
    TRecentFileList mlQuerySessions;
    TRecentFileList mlAllSessions;
    TRecentFileList mlSimilarSessions;
};
