// The outputer of unattended runs.
#pragma once

#include "engine/UConvertOutputer.h"

/// Writes errors, notices and the end line of each item as plain lines (to the output file).
class TLogConvertOutputer : public TConvertOutputer
{
public:
    void DoError() override;
    void DoMessage() override;
    void DoStart() override {}
    /// The source and destination descriptions (when both are set), then
    /// n + " records    Elapsed: hh:nn:ss" and, with errors, ".  " + e + " rows can not convert.".
    void DoEnd() override;
    void DoProgress() override {}
};
