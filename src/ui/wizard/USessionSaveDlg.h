// The "Save Session" dialog of the wizards.
#pragma once

#include "session/USessionSaver.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class TSessionSaveDlgForm;
}

// Asks for the session file: OK or "Save && Make Batch File" accept a name that
// TSessionSaver::CheckFileName accepts; otherwise its message is shown and the dialog stays.
class TSessionSaveDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TSessionSaveDlg(const TSessionSaveRequest &Request, QWidget *Parent = nullptr);
    ~TSessionSaveDlg() override;

    // Shows the dialog modally; the accepted choice, or nothing when it was cancelled.
    std::optional<TSessionSaveChoice> Execute();

    // Binds the save questions of UI to message boxes and this dialog.
    static void BindSessionSaveUI(TSessionSaveUI &UI);

private:
    void Accept(bool MakeBatchFile);
    void Browse();

    std::unique_ptr<Ui::TSessionSaveDlgForm> FForm;
    TSessionSaveRequest FRequest;
    TSessionSaveChoice FChoice;
};
