// The wizard of Tables To Tables.
#pragma once

#include "ui/wizard/UNTo1Wizard.h"

// Pages: the source set page (no Back), the destination schema page, the item map page
// (TItemMapDlg), the summary and the run page, whose View shows the last converted table.
class TNToNWizard : public TNTo1Wizard
{
public:
    explicit TNToNWizard(std::unique_ptr<TConvertTypeOptions> TypeOptions);

    TWizardDlg *ItemMapPage() const { return FItemMapPage; }

protected:
    void CreateItemMapDialog() override;
    void FillSteps(StringList &Steps) override;
    void BindUIPackages() override;
    void AfterCreateSession() override;
    void AfterCreateUIPackage() override;
    void DestNext() override;

private:
    TWizardDlg *FItemMapPage = nullptr;
};
