// Base of the fourth controller of a wizard: the column map of the first item.
#pragma once

#include "ui/wizard/UDataConvertController.h"

class TDestOptions;
class TSourceOptions;

// Gets the first item's source and destination options (not owned) instead of SetOptions.
class TFieldMapController : public TDataConvertController
{
public:
    virtual void SetSourceOptions(TSourceOptions *Options);
    virtual void SetDestOptions(TDestOptions *Options);
    // The source's columns or the destination's fields changed: map again.
    virtual void SourceChanged(QObject *Sender);
    virtual void DestChanged(QObject *Sender);

    TSourceOptions *GetSourceOptions() const { return FSourceOptions; }
    TDestOptions *GetDestOptions() const { return FDestOptions; }

protected:
    TSourceOptions *FSourceOptions = nullptr;
    TDestOptions *FDestOptions = nullptr;
};
