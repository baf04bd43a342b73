// The source set controller of Table To Table and Query To Table: one source item.
#pragma once

#include "ui/wizard/USourceSetController.h"

class T1ItemSourceSetOptions;
class TSourceController;

// Serves the source page through the source controller of its type (the factory's
// "SourceController" of SourceType), which edits the set's only item.
class T1ItemSourceSetController : public TSourceSetController
{
public:
    explicit T1ItemSourceSetController(const QString &SourceType);

    void InitUIForSubControllers() override;
    // Options: T1ItemSourceSetOptions; its current item goes to the source controller.
    void SetOptions(TObject *Options) override;
    // The page validates.
    bool PrepareNext() override;

    TSourceController *Source() const { return FSource; }

private:
    TSourceController *FSource;
};
