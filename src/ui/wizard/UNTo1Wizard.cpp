/*
 * Builds the Similar Tables To 1 Table wizard: a source set page without Back, an extra first-item
 * page only for file items, then the destination, summary and run pages. Each UI area is bound to
 * its page. Once the session exists, the current destination is marked as shared. Next on the
 * destination page validates both the destination and the column map before going to the summary.
 */
#include "ui/wizard/UNTo1Wizard.h"

#include "session/UConvertSession.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/UConvertTypeOptions.h"
#include "session/options/UDestOptions.h"
#include "session/options/UDestSetOptions.h"
#include "ui/wizard/UConvertDlg.h"
#include "ui/wizard/UConvertSessionViewConfiguration.h"
#include "ui/wizard/UConvertUIPackage.h"
#include "ui/wizard/UDestSetController.h"
#include "ui/wizard/UFieldMapController.h"
#include "ui/wizard/USourceSetController.h"
#include "ui/wizard/USummaryDlg.h"

TNTo1Wizard::TNTo1Wizard(std::unique_ptr<TConvertTypeOptions> TypeOptions)
    : TConvertWizard(std::move(TypeOptions))
{
}

void TNTo1Wizard::CreateSourceDialogs()
{
    FSourceSetPage = AddPage(TypeOptions().SourceType, QStringLiteral("SourceSet"));
    FSourceSetPage->HideBack();
    // Next advances only when the source set controller accepts the choice; PrepareNext has
    // already reported a changed choice to the later pages.
    FSourceSetPage->OnNext = [this](TWizardDlg *page) {
        if (ViewConfiguration()->SourceSetController()->PrepareNext())
            ShowPage(page, DestPage());
    };
    FIsFileItem = TConvertSessionObjectFactory::IsFileType(TConvertTypeOptions::ItemTypeOf(TypeOptions().SourceType));
    if (FIsFileItem)
        AddPage(TConvertTypeOptions::ItemTypeOf(TypeOptions().SourceType), QStringLiteral("SourceFirst"));
}

// No item map page is needed, since all items go into one destination.
void TNTo1Wizard::CreateItemMapDialog() {}

void TNTo1Wizard::FillSteps(StringList &Steps)
{
    Steps.addPair(QStringLiteral("Open Source"), QStringLiteral("Open Source Set"));
    Steps.addPair(QStringLiteral("Target"), QStringLiteral("Set Target"));
    Steps.addPair(QStringLiteral("Summary"), QStringLiteral("Summary"));
    Steps.addPair(QStringLiteral("Convert"), QStringLiteral("Convert Data"));
}

void TNTo1Wizard::BindUIPackages()
{
    TConvertUIPackage &package = UIPackage();
    package.SourceArea()->BindControls(FSourceSetPage);
    package.DestArea()->BindControls(DestPage());
    package.FieldMap()->BindControls(DestPage());
    package.Preview()->BindControls(SummaryPage());
    package.RowsSelect()->BindControls(SummaryPage());
    package.Misc()->BindControls(SummaryPage());
    package.Execute()->BindControls(RunPage());
}

void TNTo1Wizard::AfterCreateSession()
{
    // Runs after the session is created; TNToNWizard overrides this with an empty body, so its
    // destinations are never marked shared.
    Session()->GetDestSetOptions()->GetCurrent()->SharedTarget = true;
}

void TNTo1Wizard::DestNext()
{
    TConvertSessionViewConfiguration &configuration = *ViewConfiguration();
    // The || short-circuits, so a failing destination check skips the column-map check.
    if (!configuration.DestSetController()->Validate() || !configuration.FieldMapController()->Validate())
        return;
    configuration.FieldMapController()->SaveAndNotify();
    ShowSummary(DestPage());
}
