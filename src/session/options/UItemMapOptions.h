// How the items of a session pair their source and destination.
#pragma once

#include "session/UDataConvertModel.h"

class TSourceSetOptions;
class TDestSetOptions;

// Knows both set options of the session (not owned) and prepares both for each item the
// executor converts.
class TItemMapOptions : public TDataConvertModel
{
public:
    virtual void SetSourceSetOptions(TSourceSetOptions *Options);
    virtual void SetDestSetOptions(TDestSetOptions *Options);
    // The source side's item count.
    virtual int GetItemCount() const;
    // Makes item Index the current item of both sides.
    virtual void SelectItem(int Index) = 0;
    // Called after an item was converted.
    virtual void AfterConvertItem();

    TSourceSetOptions *GetSourceSetOptions() const { return FSourceSetOptions; }
    TDestSetOptions *GetDestSetOptions() const { return FDestSetOptions; }

protected:
    TSourceSetOptions *FSourceSetOptions = nullptr;
    TDestSetOptions *FDestSetOptions = nullptr;
};
