/*
 * Starts wizards and dialogs for the owner window. Each wizard operation creates a wizard of the
 * given type and then starts it or loads a session into it. Any std::exception goes to the
 * data-convert view's error display, and the owner is raised and activated afterwards in either
 * case.
 */
#include "ui/main/UDialogFactory.h"

#include "ui/support/UAboutBoxDialog.h"
#include "ui/support/UNotifyUpdateDlg.h"

#include "ui/wizard/UConvertWizard.h"
#include "ui/wizard/UDataConvertView.h"

#include <QMessageBox>
#include <QWidget>

TDialogFactory::TDialogFactory(QWidget *Owner) : FOwner(Owner) {}

void TDialogFactory::NewWizard(const QString &convertType)
{
    try {
        TConvertWizard::Create(convertType)->Start();
    } catch (const std::exception &error) {
        TDataConvertView::ShowError(FOwner, QString::fromUtf8(error.what()));
    }
    // Runs whether the wizard finished or threw, so the main window returns to the front either
    // way.
    BringOwnerToFront();
}

void TDialogFactory::OpenSessionInWizard(const QString &convertType, const QString &fileName)
{
    try {
        TConvertWizard::Create(convertType)->LoadSession(fileName);
    } catch (const std::exception &error) {
        TDataConvertView::ShowError(FOwner, QString::fromUtf8(error.what()));
    }
    BringOwnerToFront();
}

void TDialogFactory::ShowAbout()
{
    TAboutBoxDialog::Execute(FOwner);
}

void TDialogFactory::CheckUpdate()
{
    TNotifyUpdateDlg::CheckUpdate(FOwner);
}

void TDialogFactory::ShowNotAvailable(QWidget *Parent, const QString &Feature)
{
    QMessageBox::information(Parent, QStringLiteral("Quillmoor"),
                             QStringLiteral("%1 is not available yet.").arg(Feature));
}

void TDialogFactory::BringOwnerToFront()
{
    // With a null owner nothing is raised.
    if (FOwner == nullptr)
        return;
    FOwner->raise();
    FOwner->activateWindow();
}
