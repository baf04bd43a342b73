// Creates the program's modal dialogs and wizards for the main window.
#pragma once

#include <QString>

class QWidget;

/// The one place that knows which dialog class serves which command, so the main window, the
/// launcher and the tree popups start wizards and dialogs the same way. Every operation is modal:
/// it returns when the dialog has closed and brings the owner window to the front again.
class TDialogFactory
{
public:
    /// Owner is the window the dialogs are centred on and returned to; it must outlive the factory.
    explicit TDialogFactory(QWidget *Owner);

    /// Starts a new wizard of ConvertType ("TableToTable", "QueryToTable", "TableSetToTableSet",
    /// "TableSetToTable").
    void NewWizard(const QString &convertType);
    /// Opens the session file FileName in the wizard of ConvertType.
    void OpenSessionInWizard(const QString &convertType, const QString &fileName);
    /// The about box.
    void ShowAbout();
    /// The check for a newer version.
    void CheckUpdate();

    /// Tells the user, in a plain message box over Parent, that Feature cannot be used in this
    /// version: a command whose window does not exist yet still answers when chosen.
    static void ShowNotAvailable(QWidget *Parent, const QString &Feature);

    QWidget *Owner() const { return FOwner; }

private:
    void BringOwnerToFront();

    QWidget *FOwner;
};
