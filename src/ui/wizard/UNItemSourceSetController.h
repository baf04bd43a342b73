// The source set controller of the kinds that read many tables.
#pragma once

#include "ui/wizard/USourceSetController.h"

class TNItemSourceSetOptions;

// Serves the source set page through the set-choice controller of the item type (the
// factory's "SourceSetChoiceController"), which edits the set's choice.
class TNItemSourceSetController : public TSourceSetController
{
public:
    TNItemSourceSetController(const QString &ItemType, const QString &SetType);

    void InitUIForSubControllers() override;
    // Options: TNItemSourceSetOptions; its choice goes to the set-choice controller.
    void SetOptions(TObject *Options) override;
    // The chosen items reach the options; when the page validates and they differ from the
    // ones the later pages were made for, the first chosen item becomes the current one and the
    // later pages are told. The same choice again keeps what the user did on those pages.
    bool PrepareNext() override;
    // A loaded session's later pages were made for its choice.
    void LoadOptions() override;

    TDataConvertController *Choice() const { return FChoice; }
    const QString &SetType() const { return FSetType; }

protected:
    // Points the current item at the first chosen one and reads its columns.
    void RefreshOptions() override;

private:
    // The schema and the chosen items, as one comparable text.
    QString ChoiceText() const;

    QString FSetType;
    QString FNotifiedChoice;
    TDataConvertController *FChoice;
    TNItemSourceSetOptions *FSetOptions = nullptr;
};
