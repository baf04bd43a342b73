// The display half of progress reporting.
#pragma once

#include <QString>

/// Receives the maximum, the position, the end count and the texts of a run.
class TProgressMonitor
{
public:
    virtual ~TProgressMonitor() = default;
    virtual void SetMax(int Total) = 0;
    virtual void Progress(int Count) = 0;
    virtual void SetFinal(int Count) = 0;
    virtual void Reset() = 0;
    virtual void SetNotify(const QString &Text) = 0;
    virtual void SetMessage(const QString &Text) = 0;
};

/// A monitor that shows nothing.
class TMockProgressMonitor : public TProgressMonitor
{
public:
    void SetMax(int) override {}
    void Progress(int) override {}
    void SetFinal(int) override {}
    void Reset() override {}
    void SetNotify(const QString &) override {}
    void SetMessage(const QString &) override {}
};
