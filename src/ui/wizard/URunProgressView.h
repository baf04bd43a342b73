// A progress display that only remembers what it is told, for a run on another thread.
#pragma once

#include "engine/UProgressView.h"
#include "ui/wizard/URunSnapshot.h"

#include <functional>

/// The progress monitors of a run on the worker thread drive this view instead of widgets: it
/// keeps the values in a `TRunProgress` and tells its owner that something changed, and the
/// owner decides when the window gets a copy. Used on the worker thread only.
class TRunProgressView : public TProgressView
{
public:
    explicit TRunProgressView(std::function<void()> Changed) : FChanged(std::move(Changed)) {}

    const TRunProgress &GetState() const { return FState; }

    void SetBarMaximum(int Maximum) override;
    int GetBarMaximum() const override { return FState.BarMaximum; }
    void SetBarPosition(int Position) override;
    void SetMessageText(const QString &Text) override;
    QString GetMessageText() const override { return FState.Message; }
    void SetPercentText(const QString &Text) override;
    void SetNotifyText(const QString &Text) override;

private:
    TRunProgress FState;
    std::function<void()> FChanged;
};
