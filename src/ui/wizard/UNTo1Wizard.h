// The wizard of Similar Tables To 1 Table.
#pragma once

#include "ui/wizard/UConvertWizard.h"

// Pages: the source set page (no Back), the destination page, the summary and the run page.
// Every chosen source table is written into the one destination table.
class TNTo1Wizard : public TConvertWizard
{
public:
    explicit TNTo1Wizard(std::unique_ptr<TConvertTypeOptions> TypeOptions);

    TWizardDlg *SourceSetPage() const { return FSourceSetPage; }

protected:
    void CreateSourceDialogs() override;
    void CreateItemMapDialog() override;
    void FillSteps(StringList &Steps) override;
    void BindUIPackages() override;
    void AfterCreateSession() override;
    void DestNext() override;

    // Whether the items are files, which would add a first-item page; never for tables.
    bool FIsFileItem = false;

private:
    TWizardDlg *FSourceSetPage = nullptr;
};
