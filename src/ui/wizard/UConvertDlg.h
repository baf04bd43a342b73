// Base of the run pages: the session runs here and shows its progress.
#pragma once

#include "ui/wizard/UWizardDlg.h"

#include <functional>

class QPushButton;

// Adds the run page's buttons to the button bar in place of Next and Cancel: Back, Stop
// (btnStop), Close (btnClose), Save Session (btnSaveConfig) and View (btnView). A concrete run
// page fills the work area with its progress and output controls, the output being a
// QPlainTextEdit named memOutput.
class TConvertDlg : public TWizardDlg
{
    Q_OBJECT

public:
    explicit TConvertDlg(QWidget *Parent = nullptr);

    std::function<void()> OnStop;
    std::function<void()> OnSaveSession;
    // Asked when the user closes the page; false keeps the wizard open.
    std::function<void(bool &AllowClose)> OnCloseQuery;
    std::function<void()> OnView;

    // Buttons while the session runs: only Stop.
    virtual void BeginRun();
    // Buttons after a run: all but Stop.
    virtual void EndRun();
    // Stop was pressed: "Stopped" in the output, Close enabled.
    virtual void Stopped();

    QPushButton *StopButton() const { return FStop; }
    QPushButton *CloseButton() const { return FClose; }
    QPushButton *SaveButton() const { return FSave; }
    QPushButton *ViewButton() const { return FView; }

protected:
    bool CanClose() override;

private:
    void Call(const std::function<void()> &Callback);

    QPushButton *FStop;
    QPushButton *FClose;
    QPushButton *FSave;
    QPushButton *FView;
};
