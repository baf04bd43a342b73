/*
 * Extends the to-one wizard into a tables-to-tables wizard. An item map page is added between the
 * destination page and the summary, the step list gains a Map step, and destinations are not
 * marked as shared.
 */
#include "ui/wizard/UNToNWizard.h"

#include "session/UConvertTypeOptions.h"
#include "ui/wizard/UConvertDlg.h"
#include "ui/wizard/UConvertSessionViewConfiguration.h"
#include "ui/wizard/UConvertUIPackage.h"
#include "ui/wizard/UDestSetController.h"
#include "ui/wizard/UFieldMapController.h"
#include "ui/wizard/UItemMapController.h"
#include "ui/wizard/USummaryDlg.h"

#include <QPushButton>

TNToNWizard::TNToNWizard(std::unique_ptr<TConvertTypeOptions> TypeOptions)
    : TNTo1Wizard(std::move(TypeOptions))
{
}

void TNToNWizard::CreateItemMapDialog()
{
    // The page is created by its registered class name, and its Next goes to the summary only when
    // the item map validates.
    FItemMapPage = AddPageOfClass(QStringLiteral("TItemMapDlg"));
    FItemMapPage->OnNext = [this](TWizardDlg *page) {
        if (ViewConfiguration()->ItemMapController()->Validate())
            ShowSummary(page);
    };
}

void TNToNWizard::FillSteps(StringList &Steps)
{
    Steps.addPair(QStringLiteral("Open Source"), QStringLiteral("Open Source Set"));
    Steps.addPair(QStringLiteral("Target"), QStringLiteral("Set Target Set"));
    Steps.addPair(QStringLiteral("Map"), QStringLiteral("Map Items"));
    Steps.addPair(QStringLiteral("Summary"), QStringLiteral("Summary"));
    Steps.addPair(QStringLiteral("Convert"), QStringLiteral("Convert Data"));
}

void TNToNWizard::BindUIPackages()
{
    // Unlike TNTo1Wizard, no preview is bound to the summary page; the item map area is bound to
    // its own page instead.
    TConvertUIPackage &package = UIPackage();
    package.SourceArea()->BindControls(SourceSetPage());
    package.DestArea()->BindControls(DestPage());
    package.FieldMap()->BindControls(DestPage());
    package.ItemMap()->BindControls(FItemMapPage);
    package.RowsSelect()->BindControls(SummaryPage());
    package.Misc()->BindControls(SummaryPage());
    package.Execute()->BindControls(RunPage());
}

void TNToNWizard::AfterCreateSession()
{
    // Each table has a destination of its own: nothing is shared as in TNTo1Wizard.
}

void TNToNWizard::AfterCreateUIPackage()
{
    // The run page's View shows only the last converted item, and the button text says so.
    RunPage()->ViewButton()->setText(QStringLiteral("View Last"));
}

void TNToNWizard::DestNext()
{
    TConvertSessionViewConfiguration &configuration = *ViewConfiguration();
    // These are the same checks as in TNTo1Wizard, but Next leads to the item map page instead of
    // the summary.
    if (!configuration.DestSetController()->Validate() || !configuration.FieldMapController()->Validate())
        return;
    configuration.FieldMapController()->SaveAndNotify();
    ShowPage(DestPage(), FItemMapPage);
}
