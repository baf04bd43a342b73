/*
 * Base of the conversion wizards. Create picks the subclass by the type options' shape and calls
 * Build, which runs a fixed order: pages and their callbacks, the UI package and its bindings, the
 * session, the view configuration, and finally the step list handed to every page. Pages are shown
 * one at a time through ShowPage. RunModal blocks in a local event loop that CloseOthers ends when
 * a page closes. Next on the summary page starts the conversion on the run page.
 */
#include "ui/wizard/UConvertWizard.h"

#include "app/UConvertApp.h"
#include "log/ULog.h"
#include "log/ULogger.h"
#include "session/UConvertSession.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/UConvertTypeOptions.h"
#include "session/USessionManager.h"
#include "ui/wizard/U1To1Wizard.h"
#include "ui/wizard/UConvertDlg.h"
#include "ui/wizard/UConvertSessionViewConfiguration.h"
#include "ui/wizard/UConvertUIPackage.h"
#include "ui/wizard/UDataConvertView.h"
#include "ui/wizard/UDestSetController.h"
#include "ui/wizard/UItemMapController.h"
#include "ui/wizard/UNTo1Wizard.h"
#include "ui/wizard/UNToNWizard.h"
#include "ui/wizard/USessionExecuteController.h"
#include "ui/wizard/USessionSaveDlg.h"
#include "ui/wizard/USummaryDlg.h"
#include "ui/wizard/UWizardClassInit.h"
#include "util/Exception.h"

#include <QApplication>

namespace {

// The global factory must be set before any wizard is constructed; without it Create throws before
// anything is built.
const TConvertSessionObjectFactory &RequireFactory()
{
    if (CurrentSessionObjectFactory == nullptr)
        throw Exception(QStringLiteral("TConvertWizard.Create: no session object factory"));
    return *CurrentSessionObjectFactory;
}

} // namespace

TConvertWizard::TConvertWizard(std::unique_ptr<TConvertTypeOptions> TypeOptions)
    : FFactory(&RequireFactory()), FTypeOptions(std::move(TypeOptions))
{
}

TConvertWizard::~TConvertWizard()
{
    // Controllers first: their views are still connected to the pages' controls.
    FViewConfiguration.reset();
    // Packages, then the session, go before the pages, because the packages are bound to the
    // pages' controls. The raw page list is cleared before FPages deletes the pages.
    FUIPackage.reset();
    FSession.reset();
    FPageOrder.clear();
    FPages.clear();
}

std::unique_ptr<TConvertWizard> TConvertWizard::Create(std::unique_ptr<TConvertTypeOptions> TypeOptions)
{
    RegisterWizardClasses();
    std::unique_ptr<TConvertWizard> wizard;
    // A shape outside the three cases throws with the options' description, and no wizard is
    // returned.
    switch (TypeOptions->Shape()) {
    case TConvertShape::OneToOne:
        wizard.reset(new T1To1Wizard(std::move(TypeOptions)));
        break;
    case TConvertShape::NToOne:
        wizard.reset(new TNTo1Wizard(std::move(TypeOptions)));
        break;
    case TConvertShape::NToN:
        wizard.reset(new TNToNWizard(std::move(TypeOptions)));
        break;
    default:
        throw Exception(QStringLiteral("TConvertWizard.Create Error ConvertTypeOptions: ")
                        + TypeOptions->GetDescription());
    }
    // Build runs after construction so its virtual calls reach the subclass. Virtual calls made
    // from the base constructor would not.
    wizard->Build();
    return wizard;
}

std::unique_ptr<TConvertWizard> TConvertWizard::Create(const QString &ConvertType)
{
    // The wizard takes ownership of a clone, not of the options CreateFromConvertType returns.
    return Create(TConvertTypeOptions::CreateFromConvertType(ConvertType)->Clone());
}

void TConvertWizard::Build()
{
    CreateDialogs();
    // Each step needs the one before: packages are bound to pages that already exist, and the view
    // configuration needs the session and the bound packages.
    FUIPackage = TRttiUtil::CastTo<TConvertUIPackage>(Factory().NewConvertUIPackage(TypeOptions()));
    FUIPackage->Init(Factory(), TypeOptions());
    BindUIPackages();
    AfterCreateUIPackage();
    FSession = Factory().NewSession(TypeOptions());
    AfterCreateSession();
    FViewConfiguration = std::make_unique<TConvertSessionViewConfiguration>(Factory(), *FSession, *FUIPackage,
                                                                            SessionManager());
    FillSteps(FSteps);
    // Each page learns its position. With five pages, they receive the same steps with indices 0
    // to 4.
    for (size_t i = 0; i < FPageOrder.size(); ++i)
        FPageOrder[i]->SetSteps(FSteps, int(i));
}

void TConvertWizard::CreateDialogs()
{
    CreateSourceDialogs();
    // N-to-N kinds ask the factory for the "DestSet" role of the destination page; all other kinds
    // ask for "Dest".
    FDestPage = AddPage(TypeOptions().DestType,
                        TypeOptions().IsNToN() ? QStringLiteral("DestSet") : QStringLiteral("Dest"));
    CreateItemMapDialog();
    FSummaryPage = qobject_cast<TSummaryDlg *>(AddPage(TypeOptions().DestType, QStringLiteral("Summary")));
    FRunPage = qobject_cast<TConvertDlg *>(AddPage(TypeOptions().SourceType, QStringLiteral("Convert")));
    // qobject_cast gives null for a page of another class, and InstallCallbacks dereferences both
    // pages, so the check must come first.
    if (FSummaryPage == nullptr || FRunPage == nullptr)
        throw Exception(QStringLiteral("TConvertWizard.CreateDialogs: the summary page must be a TSummaryDlg "
                                       "and the run page a TConvertDlg"));
    InstallCallbacks();
}

void TConvertWizard::InstallCallbacks()
{
    FDestPage->OnNext = [this](TWizardDlg *) { DestNext(); };
    FSummaryPage->OnNext = [this](TWizardDlg *) { RunConversion(); };
    // Only pages already in FPageOrder at this point get Back and Close handlers.
    for (TWizardDlg *page : FPageOrder) {
        page->OnBack = [this](TWizardDlg *p) { ShowPrevious(p); };
        page->OnClose = [this](TWizardDlg *p) { CloseOthers(p); };
    }
    // These handlers read FViewConfiguration when they are called; it is created later in Build
    // than this installation.
    FRunPage->OnStop = [this] { FViewConfiguration->ExecuteController()->Stop(); };
    FRunPage->OnSaveSession = [this] { FViewConfiguration->SaveLoadAgent().SaveSession(); };
    FRunPage->OnCloseQuery = [this](bool &allowClose) {
        allowClose = FViewConfiguration->SaveLoadAgent().CanClose();
    };
    FRunPage->OnView = [this] { FViewConfiguration->DestSetController()->ViewResult(); };
}

TWizardDlg *TConvertWizard::AddPage(const QString &Type, const QString &Role)
{
    // Pages are created without a parent, so they are top-level windows whose lifetime FPages
    // owns.
    QObject *object = Factory().NewDialog(Type, Role, nullptr);
    auto *page = qobject_cast<TWizardDlg *>(object);
    if (page == nullptr) {
        // An object of the wrong class is deleted before throwing, and the message names its
        // class, or "nil" when nothing was made.
        const QString realType = object != nullptr ? QString::fromLatin1(object->metaObject()->className())
                                                   : QStringLiteral("nil");
        delete object;
        throw Exception(QStringLiteral("Cast Error: TObject to TWizardDlg, Real type: ") + realType);
    }
    FPages.emplace_back(page);
    FPageOrder.push_back(page);
    return page;
}

TWizardDlg *TConvertWizard::AddPageOfClass(const QString &ClassName)
{
    QObject *object = TRttiUtil::CreateComponent(TRttiUtil::QualifiedNameOf(ClassName), nullptr);
    auto *page = qobject_cast<TWizardDlg *>(object);
    if (page == nullptr) {
        delete object;
        throw Exception(QStringLiteral("Cast Error: TObject to TWizardDlg, Real type: ") + ClassName);
    }
    FPages.emplace_back(page);
    FPageOrder.push_back(page);
    return page;
}

void TConvertWizard::AfterCreateSession() {}

void TConvertWizard::AfterCreateUIPackage() {}

TSessionManager &TConvertWizard::SessionManager()
{
    TSessionManager *manager = AppInstance != nullptr ? TConvertApp::ConvertAppInstance()->SessionManager() : nullptr;
    if (manager == nullptr) {
        // Without the application object (a wizard in a test) the wizard keeps a manager of its
        // own that makes no batch files.
        FOwnSessionManager = std::make_unique<TSessionManager>(nullptr);
        manager = FOwnSessionManager.get();
    }
    // The save dialog is bound only when the manager has no file chooser yet, so an existing
    // binding is kept.
    if (!manager->UI.ChooseFile)
        TSessionSaveDlg::BindSessionSaveUI(manager->UI);
    return *manager;
}

TWizardDlg *TConvertWizard::CurrentPage() const
{
    for (TWizardDlg *page : FPageOrder) {
        if (page->isVisible())
            return page;
    }
    return nullptr;
}

void TConvertWizard::Start()
{
    // Build always adds the summary and run pages, so front() has a page.
    RunModal(FPageOrder.front());
}

void TConvertWizard::LoadSession(const QString &FileName)
{
    TLog::Global()->Info(QStringLiteral("Load session file: ") + FileName);
    FViewConfiguration->SaveLoadAgent().LoadSession(FileName);
    ShowLoadedSession();
}

void TConvertWizard::ShowLoadedSession()
{
    FSummaryPage->ShowSummary(FSession.get());
    RunModal(FSummaryPage);
}

void TConvertWizard::RunModal(TWizardDlg *Page)
{
    Page->show();
    Page->raise();
    Page->activateWindow();
    // Blocks here until CloseOthers quits the loop.
    FLoop.exec();
}

void TConvertWizard::ShowPage(TWizardDlg *Current, TWizardDlg *Next)
{
    Next->show();
    Next->raise();
    Next->activateWindow();
    // When Current is Next, the page stays shown instead of being hidden right after it was shown.
    if (Current != nullptr && Current != Next)
        Current->hide();
}

void TConvertWizard::ShowSummary(TWizardDlg *Current)
{
    FSummaryPage->ShowSummary(FSession.get());
    ShowPage(Current, FSummaryPage);
}

void TConvertWizard::ShowPrevious(TWizardDlg *Page)
{
    // The search starts at index 1, so Back on the first page, or on a page not in the list, does
    // nothing.
    for (size_t i = 1; i < FPageOrder.size(); ++i) {
        if (FPageOrder[i] == Page) {
            ShowPage(Page, FPageOrder[i - 1]);
            return;
        }
    }
}

void TConvertWizard::CloseOthers(TWizardDlg *Page)
{
    // If closing another page calls back into CloseOthers, the flag makes that nested call return
    // at once instead of looping.
    if (FClosing)
        return;
    FClosing = true;
    for (TWizardDlg *page : FPageOrder) {
        if (page != Page)
            page->close();
    }
    FClosing = false;
    // Ending the loop makes Start or LoadSession return.
    FLoop.quit();
}

void TConvertWizard::RunConversion()
{
    ShowPage(FSummaryPage, FRunPage);
    // Every controller's form values are written into the session before the run reads it.
    FViewConfiguration->FormMapper().SaveAll();
    FRunPage->BeginRun();
    // A std::exception from Run is shown on the run page instead of escaping, so EndRun and
    // ShowResults still follow it.
    try {
        FViewConfiguration->ExecuteController()->Run();
    } catch (const std::exception &error) {
        TDataConvertView::ShowError(FRunPage, QString::fromUtf8(error.what()));
    }
    FRunPage->EndRun();
    FViewConfiguration->ItemMapController()->ShowResults();
}
