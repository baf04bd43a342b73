// The main window of the interactive program.
#pragma once

#include <QMainWindow>

#include <memory>

namespace Ui {
class TMainForm;
}
class QAction;
class QFileDialog;
class QMenu;
class QTabBar;
class QToolButton;
class TDBConvertFormManager;
class TDBFacade;
class TDBObjectFactory;
class TDBObjectView;
class TDBToDBLogonForm;
class TDialogFactory;

/// The frame of the interactive program: logs on to the source (SQLite) and target (Access)
/// databases, shows both as object trees, starts the wizards, opens data views as tabbed child
/// windows and reaches the tools and the help. Logged off, only Logon, Exit, Database
/// Information, the tools, the window commands and the help work; a logon enables the rest and
/// names both databases in the caption. The database sides are those the application object
/// publishes (SourceDBObjectFactory, DestDBObjectFactory).
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    enum class TSide { Source, Target };

    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    /// Shows the logon dialog; when both sides are connected afterwards, AfterLogon.
    void Logon();
    /// What a logon that connected both sides changes: actions, trees, tab and window captions.
    void AfterLogon();
    /// Logs both sides off; only when both are closed afterwards, restores the logged-off state
    /// and closes every child window.
    void Logoff();
    /// The data of the side's selected table or view in a new child window.
    void ViewTableData(TSide Side);
    /// The launcher, modal.
    void ShowLauncher();
    /// Asks for a session file of the convert type and opens it in that type's wizard.
    void OpenSessionOfType(const QString &ConvertType);

    /// "Source SQLite:" or "Target Access:".
    QString SidePrefix(TSide Side) const;
    /// The bundled user guide written out to the data folder, ready for a browser; raises when it
    /// cannot be written.
    static QString WriteUserGuide();

    TDBConvertFormManager *FormManager() const { return FFormManager.get(); }
    TDialogFactory *DialogFactory() const { return FDialogFactory.get(); }
    TDBObjectView *ObjectView(TSide Side) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateToolBar();
    void CreatePopupMenus();
    void ConnectActions();
    void SetLoggedOnState(bool LoggedOn);
    void UpdateWindowCommands();
    TDBObjectFactory *Factory(TSide Side) const;
    // Runs dlgOpenForm with DefaultExt and Filter; the chosen file, or empty.
    QString ChooseFile(const QString &DefaultExt, const QString &Filter);
    void OpenSqlFile(TSide Side);
    void OpenUrl(const QUrl &Url);
    void ShowUserGuide();
    void OpenExceptionFile();
    void StartAfterShow();
    void TileChildren(Qt::Orientation Orientation);
    void ArrangeMinimized();

    std::unique_ptr<Ui::TMainForm> ui;
    QTabBar *pgcChild;
    QToolButton *btnLogon = nullptr;
    QToolButton *btnLogoff = nullptr;
    QToolButton *btnExport = nullptr;
    QToolButton *btnQuery = nullptr;
    QToolButton *btnSession = nullptr;
    QToolButton *btnTaskList = nullptr;
    QMenu *pmExport = nullptr;
    QMenu *pmQuery = nullptr;
    QMenu *pmSession = nullptr;
    QMenu *pmSourceDBTree = nullptr;
    QMenu *pmTargetDBTree = nullptr;
    QFileDialog *dlgOpenForm = nullptr;
    std::unique_ptr<TDialogFactory> FDialogFactory;
    std::unique_ptr<TDBConvertFormManager> FFormManager;
    std::unique_ptr<TDBFacade> FSourceFacade;
    std::unique_ptr<TDBFacade> FTargetFacade;
    std::unique_ptr<TDBObjectView> FSourceView;
    std::unique_ptr<TDBObjectView> FTargetView;
    TDBToDBLogonForm *FLogonDialog = nullptr;
    bool FShown = false;
    bool FLaunchShown = false;
};
