/*
 * Asks for a session file name in a modal dialog and binds the save questions of TSessionSaveUI to
 * message boxes and this dialog. The Save and batch buttons both go through Accept, which checks
 * the trimmed name and closes the dialog only when the check passes. Execute then returns the
 * stored choice.
 */
#include "ui/wizard/USessionSaveDlg.h"

#include "ui_USessionSaveDlg.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// "Caption(*.ext)|*.ext" as the file dialog writes it.
QString DialogFilter(const QString &Filter)
{
    // Only the part before the first bar is kept: "Text (*.txt)|*.txt" becomes "Text (*.txt)". A
    // filter without a bar is used whole.
    const int bar = Filter.indexOf(QLatin1Char('|'));
    return bar < 0 ? Filter : Filter.left(bar);
}

QWidget *ActiveWindow()
{
    // Message boxes and dialogs are parented to whichever window is active when they are shown.
    return QApplication::activeWindow();
}

} // namespace

TSessionSaveDlg::TSessionSaveDlg(const TSessionSaveRequest &Request, QWidget *Parent)
    : QDialog(Parent), FForm(std::make_unique<Ui::TSessionSaveDlgForm>()), FRequest(Request)
{
    FForm->setupUi(this);
    FForm->lblSessionDesc->setText(Request.Description);
    FForm->edtSessionFile->setText(Request.FileName);
    connect(FForm->btnSave, &QPushButton::clicked, this, [this] { Accept(false); });
    connect(FForm->btnBatch, &QPushButton::clicked, this, [this] { Accept(true); });
    connect(FForm->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FForm->btnBrowse, &QToolButton::clicked, this, &TSessionSaveDlg::Browse);
}

TSessionSaveDlg::~TSessionSaveDlg() = default;

std::optional<TSessionSaveChoice> TSessionSaveDlg::Execute()
{
    // Any close other than accept, including Cancel and the window's close button, gives no
    // choice.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return FChoice;
}

void TSessionSaveDlg::Accept(bool MakeBatchFile)
{
    const TSessionFileCheck check =
        TSessionSaver::CheckFileName(FForm->edtSessionFile->text().trimmed(), FRequest.DefaultExt);
    if (!check.Accepted()) {
        QMessageBox::warning(this, windowTitle(), check.Message);
        FForm->edtSessionFile->setFocus();
        return;
    }
    // The file name that CheckFileName returned is stored, not the typed text, so any change it
    // made is kept.
    FChoice.FileName = check.FileName;
    FChoice.MakeBatchFile = MakeBatchFile;
    accept();
}

void TSessionSaveDlg::Browse()
{
    const QString file = QFileDialog::getSaveFileName(this, windowTitle(), FForm->edtSessionFile->text(),
                                                      DialogFilter(FRequest.FileFilter));
    // An empty result means the file dialog was cancelled, and the typed name is left as it was.
    if (!file.isEmpty())
        FForm->edtSessionFile->setText(file);
}

void TSessionSaveDlg::BindSessionSaveUI(TSessionSaveUI &UI)
{
    // Only Yes counts as confirming; No or closing the box returns false.
    UI.Confirm = [](const QString &question) {
        return QMessageBox::question(ActiveWindow(), QApplication::applicationDisplayName(), question,
                                     QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    };
    // Each file choice builds a fresh dialog from the request and destroys it after its modal run.
    UI.ChooseFile = [](const TSessionSaveRequest &request) {
        TSessionSaveDlg dialog(request, ActiveWindow());
        return dialog.Execute();
    };
    UI.ShowError = [](const QString &message) {
        QMessageBox::critical(ActiveWindow(), QApplication::applicationDisplayName(), message);
    };
}
