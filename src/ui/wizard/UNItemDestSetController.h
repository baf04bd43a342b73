// The destination set controller of Tables To Tables.
#pragma once

#include "ui/wizard/UDestSetController.h"

#include <memory>

class TNItemDestSetOptions;
class TTableDestController;

// Serves the destination schema page through the container controller of the item type (the
// factory's "DestSetContainController"). A table destination controller without controls,
// over the set's current (last converted) item, serves View only. A source change changes
// nothing here: each item's destination follows from its source item.
class TNItemDestSetController : public TDestSetController
{
public:
    explicit TNItemDestSetController(const QString &ItemType);
    ~TNItemDestSetController() override;

    void InitUIForSubControllers() override;
    // Options: TNItemDestSetOptions; its container goes to the container controller.
    void SetOptions(TObject *Options) override;
    void SetSourceOptions(TSourceSetOptions *Options) override;
    void SourceChanged(QObject *Sender) override;
    void ViewResult() override;

private:
    TDataConvertController *FContain;
    std::unique_ptr<TTableDestController> FLastItem;
};
