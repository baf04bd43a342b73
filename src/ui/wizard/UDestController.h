// Base of the controllers of one destination item (the factory's "DestController" role).
#pragma once

#include "ui/wizard/UDataConvertController.h"

class TSourceOptions;

class TDestController : public TDataConvertController
{
public:
    // The source item written into this destination (not owned).
    virtual void SetSourceOptions(TSourceOptions *Options) = 0;
    virtual void SourceChanged(QObject *Sender) = 0;
    virtual void ViewResult() = 0;
};
