// An outputer that reports one item through the status events.
#pragma once

#include "engine/UOutputer.h"

class TConvertStatus;

/// `Attach` binds the status's five events to the `Do` operations.
class TConvertOutputer : public TOutputer
{
public:
    /// The status to watch (not owned).
    void SetStatus(TConvertStatus *Status) { FStatus = Status; }
    TConvertStatus *GetStatus() const { return FStatus; }
    void Attach() override;

    virtual void DoError() = 0;
    virtual void DoMessage() = 0;
    virtual void DoStart() = 0;
    virtual void DoEnd() = 0;
    virtual void DoProgress() = 0;

protected:
    TConvertStatus *FStatus = nullptr;
};
