// The run page's controls of a one-item session.
#pragma once

#include "ui/wizard/UOutputUIPackage.h"

#include <memory>

class QPushButton;
struct TRunSnapshot;

class TConvertExecuteUIPackage : public TUIPackage
{
public:
    TConvertExecuteUIPackage();
    ~TConvertExecuteUIPackage() override;

    void BindControls(QWidget *Page) override;
    /// A snapshot of the run: the progress, and its new lines appended to the output.
    virtual void ShowSnapshot(const TRunSnapshot &Snapshot);

    TOutputUIPackage *GetOutput() const { return FOutput.get(); }
    QPushButton *btnView = nullptr;

private:
    std::unique_ptr<TOutputUIPackage> FOutput;
};
