// The wizard of Table To Table and Query To Table.
#pragma once

#include "ui/wizard/UConvertWizard.h"

// Pages: the source page (no Back), the destination page, the summary and the run page.
class T1To1Wizard : public TConvertWizard
{
public:
    explicit T1To1Wizard(std::unique_ptr<TConvertTypeOptions> TypeOptions);

    TWizardDlg *SourcePage() const { return FSourcePage; }

protected:
    void CreateSourceDialogs() override;
    void CreateItemMapDialog() override;
    void FillSteps(StringList &Steps) override;
    void BindUIPackages() override;
    void DestNext() override;

private:
    TWizardDlg *FSourcePage = nullptr;
};
