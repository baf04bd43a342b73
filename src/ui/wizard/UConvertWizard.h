// Base of the wizards: the pages of one conversion kind, walked with Next and Back.
#pragma once

#include "util/StringList.h"

#include <QEventLoop>
#include <QString>

#include <memory>
#include <vector>

class TConvertDlg;
class TConvertSession;
class TConvertSessionObjectFactory;
class TConvertSessionViewConfiguration;
class TConvertTypeOptions;
class TConvertUIPackage;
class TSessionManager;
class TSummaryDlg;
class TWizardDlg;

// Owns its convert type options, session, UI package, view configuration and pages. Create
// builds everything for the kind (pages from the session object factory, controllers wired by
// the view configuration); Start or LoadSession shows it and returns when its pages are closed.
// Exactly one page is visible at a time; every page blocks the main window.
class TConvertWizard
{
public:
    virtual ~TConvertWizard();

    // The wizard of TypeOptions' shape (T1To1Wizard, TNTo1Wizard, TNToNWizard), built with the
    // program's session object factory. Raises for a kind without a shape or a page without its
    // class, and for a page that misses a control.
    static std::unique_ptr<TConvertWizard> Create(std::unique_ptr<TConvertTypeOptions> TypeOptions);
    static std::unique_ptr<TConvertWizard> Create(const QString &ConvertType);

    // Shows the first page; returns when the wizard has closed.
    void Start();
    // Loads FileName into the session and every page, then shows the summary page; returns when
    // the wizard has closed. Errors of the file pass to the caller before anything is shown.
    void LoadSession(const QString &FileName);

    TConvertSession *Session() const { return FSession.get(); }
    TConvertSessionViewConfiguration *ViewConfiguration() const { return FViewConfiguration.get(); }
    const std::vector<TWizardDlg *> &Pages() const { return FPageOrder; }
    TWizardDlg *DestPage() const { return FDestPage; }
    TSummaryDlg *SummaryPage() const { return FSummaryPage; }
    TConvertDlg *RunPage() const { return FRunPage; }
    const StringList &Steps() const { return FSteps; }
    // The visible page, or null.
    TWizardDlg *CurrentPage() const;

protected:
    explicit TConvertWizard(std::unique_ptr<TConvertTypeOptions> TypeOptions);

    virtual void CreateSourceDialogs() = 0;
    virtual void CreateItemMapDialog() = 0;
    virtual void FillSteps(StringList &Steps) = 0;
    virtual void BindUIPackages() = 0;
    virtual void AfterCreateSession();
    virtual void AfterCreateUIPackage();
    // Next on the destination page.
    virtual void DestNext() = 0;
    virtual void ShowLoadedSession();

    // The page the factory registers for Type and Role, appended to the page list.
    TWizardDlg *AddPage(const QString &Type, const QString &Role);
    // A page made by its class name, appended to the page list.
    TWizardDlg *AddPageOfClass(const QString &ClassName);
    // Shows Next, brings it to the front and hides Current.
    void ShowPage(TWizardDlg *Current, TWizardDlg *Next);
    // The summary page with the session's description.
    void ShowSummary(TWizardDlg *Current);

    const TConvertSessionObjectFactory &Factory() const { return *FFactory; }
    const TConvertTypeOptions &TypeOptions() const { return *FTypeOptions; }
    TConvertUIPackage &UIPackage() const { return *FUIPackage; }

private:
    void Build();
    void CreateDialogs();
    void InstallCallbacks();
    TSessionManager &SessionManager();
    // Shows Page and runs until the pages are closed.
    void RunModal(TWizardDlg *Page);
    void ShowPrevious(TWizardDlg *Page);
    void CloseOthers(TWizardDlg *Page);
    void RunConversion();

    const TConvertSessionObjectFactory *FFactory;
    std::unique_ptr<TConvertTypeOptions> FTypeOptions;
    std::unique_ptr<TConvertSession> FSession;
    std::unique_ptr<TConvertUIPackage> FUIPackage;
    std::unique_ptr<TSessionManager> FOwnSessionManager;
    std::unique_ptr<TConvertSessionViewConfiguration> FViewConfiguration;
    StringList FSteps;
    std::vector<std::unique_ptr<TWizardDlg>> FPages;
    std::vector<TWizardDlg *> FPageOrder;
    TWizardDlg *FDestPage = nullptr;
    TSummaryDlg *FSummaryPage = nullptr;
    TConvertDlg *FRunPage = nullptr;
    QEventLoop FLoop;
    bool FClosing = false;
};
