/*
 * Builds a conversion wizard with no item map page, whose steps are source, target, summary and
 * conversion. Next on the source page asks the source set controller to prepare and then opens the
 * destination page. DestNext validates the destination and the field map before it saves the map
 * and opens the summary.
 */
#include "ui/wizard/U1To1Wizard.h"

#include "session/UConvertTypeOptions.h"
#include "ui/wizard/UConvertDlg.h"
#include "ui/wizard/UConvertSessionViewConfiguration.h"
#include "ui/wizard/UConvertUIPackage.h"
#include "ui/wizard/UDestSetController.h"
#include "ui/wizard/UFieldMapController.h"
#include "ui/wizard/USourceSetController.h"
#include "ui/wizard/USummaryDlg.h"

T1To1Wizard::T1To1Wizard(std::unique_ptr<TConvertTypeOptions> TypeOptions)
    : TConvertWizard(std::move(TypeOptions))
{
}

void T1To1Wizard::CreateSourceDialogs()
{
    FSourcePage = AddPage(TypeOptions().SourceType, QStringLiteral("Source"));
    // The source page is the first page, so it has no Back.
    FSourcePage->HideBack();
    FSourcePage->OnNext = [this](TWizardDlg *page) {
        if (ViewConfiguration()->SourceSetController()->PrepareNext())
            ShowPage(page, DestPage());
    };
}

// An empty body leaves this wizard without an item map page.
void T1To1Wizard::CreateItemMapDialog() {}

void T1To1Wizard::FillSteps(StringList &Steps)
{
    Steps.addPair(QStringLiteral("Source"), QStringLiteral("Open Source"));
    Steps.addPair(QStringLiteral("Target"), QStringLiteral("Set Target"));
    Steps.addPair(QStringLiteral("Summary"), QStringLiteral("Summary"));
    Steps.addPair(QStringLiteral("Convert"), QStringLiteral("Convert Data"));
}

void T1To1Wizard::BindUIPackages()
{
    // Each UI area is bound to the page that hosts it; the destination area and the field map
    // share the destination page.
    TConvertUIPackage &package = UIPackage();
    package.SourceArea()->BindControls(FSourcePage);
    package.DestArea()->BindControls(DestPage());
    package.FieldMap()->BindControls(DestPage());
    package.Preview()->BindControls(SummaryPage());
    package.RowsSelect()->BindControls(SummaryPage());
    package.Misc()->BindControls(SummaryPage());
    package.Execute()->BindControls(RunPage());
}

void T1To1Wizard::DestNext()
{
    TConvertSessionViewConfiguration &configuration = *ViewConfiguration();
    if (!configuration.DestSetController()->Validate() || !configuration.FieldMapController()->Validate())
        return;
    // The field map is saved and announced only after both validations pass.
    configuration.FieldMapController()->SaveAndNotify();
    ShowSummary(DestPage());
}
