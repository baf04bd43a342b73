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
    // The chosen items reach the options and reset the later pages; when the page validates,
    // the first chosen item becomes the current one and everything is saved and reported.
    bool PrepareNext() override;

    TDataConvertController *Choice() const { return FChoice; }
    const QString &SetType() const { return FSetType; }

protected:
    // Points the current item at the first chosen one and reads its columns.
    void RefreshOptions() override;

private:
    QString FSetType;
    TDataConvertController *FChoice;
    TNItemSourceSetOptions *FSetOptions = nullptr;
};
