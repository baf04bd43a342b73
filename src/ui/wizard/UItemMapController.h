// Base of the third controller of a wizard: which source item goes into which destination.
#pragma once

#include "ui/wizard/UDataConvertController.h"

// The reactions the view configuration wires; they do nothing unless a kind maps items.
class TItemMapController : public TDataConvertController
{
public:
    virtual void SourceChanged(QObject *Sender);
    virtual void DestChanged(QObject *Sender);
    // After a run: shows what each item became.
    virtual void ShowResults();
};
