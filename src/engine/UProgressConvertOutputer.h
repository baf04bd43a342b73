// The outputer of the wizard's run page.
#pragma once

#include "engine/UConvertOutputer.h"
#include "engine/UGUIProgressMonitor.h"

#include <functional>

/// Drives a progress monitor over the view it is bound to and adds lines to an output memo.
class TProgressConvertOutputer : public TConvertOutputer
{
public:
    /// Adds one line to the output memo.
    using TAppendLine = std::function<void(const QString &Line)>;
    using TClearLines = std::function<void()>;

    void Bind(TProgressView *View, TAppendLine AppendLine, TClearLines ClearLines);
    TGUIProgressMonitor &GetMonitor() { return FMonitor; }
    /// 1 below 100 rows, a hundredth (rounded up) to 10,000 rows, 100 above.
    static int StepFor(int Total);

    void Clear() override;
    void Output(const QString &Text) override;
    void DoError() override;
    void DoMessage() override {}
    void DoStart() override;
    void DoEnd() override;
    void DoProgress() override;

private:
    TGUIProgressMonitor FMonitor;
    TAppendLine FAppendLine;
    TClearLines FClearLines;
};
