// Progress shown on a bar and labels, with percentages and times.
#pragma once

#include "engine/UProgressMonitor.h"

class TProgressView;

/// Turns counts into the bar position, "n %" and the line
/// "c records / t records    Elapsed: hh:nn:ss    Remaining: hh:nn:ss". Only counts that are a
/// multiple of the step update the display, so a run shows about a hundred updates.
class TGUIProgressMonitor : public TProgressMonitor
{
public:
    /// The controls (not owned); the unit word becomes "records".
    void Bind(TProgressView *View);
    void SetStep(int Step) { FStep = Step; }
    int GetStep() const { return FStep; }
    void SetUnit(const QString &Unit) { FUnit = Unit; }
    /// Millisecond tick count of the run's start.
    void SetStartTime(double Time) { FStartTime = Time; }

    /// -1: the total is unknown and the bar grows with the count.
    void SetMax(int Total) override;
    void Progress(int Count) override;
    void SetFinal(int Count) override;
    void Reset() override;
    void SetNotify(const QString &Text) override;
    void SetMessage(const QString &Text) override;
    void SetPosition(int Count);
    void AppendMessage(const QString &Text);

private:
    static QString PercentText(int Count, int Total);

    TProgressView *FView = nullptr;
    QString FUnit = QStringLiteral("records");
    double FStartTime = 0;
    int FStep = 1;
    int FTotal = 0;
    bool FIndeterminate = false;
};
