// The destination set controller of the kinds with one destination table.
#pragma once

#include "ui/wizard/UDestSetController.h"

class TDestController;

// Serves the destination page through the destination controller of its type (the factory's
// "DestController"), which edits the set's only item.
class T1ItemDestSetController : public TDestSetController
{
public:
    explicit T1ItemDestSetController(const QString &DestType);

    void InitUIForSubControllers() override;
    // Options: T1ItemDestSetOptions; its current item goes to the destination controller.
    void SetOptions(TObject *Options) override;
    void SetSourceOptions(TSourceSetOptions *Options) override;
    void SourceChanged(QObject *Sender) override;
    void ViewResult() override;

    TDestController *Dest() const { return FDest; }

private:
    TDestController *FDest;
};
