// Base of the fifth controller of a wizard: the preview of the mapped rows on the summary page.
#pragma once

#include "ui/wizard/UDataConvertController.h"

class TDestOptions;
class TSourceOptions;

// Gets the first item's source and destination options (not owned) instead of SetOptions.
class TPreviewController : public TDataConvertController
{
public:
    virtual void SetSourceOptions(TSourceOptions *Options);
    virtual void SetDestOptions(TDestOptions *Options);
    // The source changed: rebuild the rows.
    virtual void SourceChanged(QObject *Sender);
    // The column map changed: headers and hidden columns.
    virtual void MapChanged(QObject *Sender);

protected:
    TSourceOptions *FSourceOptions = nullptr;
    TDestOptions *FDestOptions = nullptr;
};
