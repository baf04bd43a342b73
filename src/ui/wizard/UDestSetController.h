// Base of the second controller of a wizard: the destination set.
#pragma once

#include "ui/wizard/UDataConvertController.h"

class TSourceSetOptions;

class TDestSetController : public TDataConvertController
{
public:
    // The session's source set options (not owned), which the destination follows.
    virtual void SetSourceOptions(TSourceSetOptions *Options) = 0;
    // The source set changed: follow it where the destination depends on it.
    virtual void SourceChanged(QObject *Sender) = 0;
    // The run page's View: shows the converted destination.
    virtual void ViewResult() = 0;
};
