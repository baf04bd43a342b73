#include "ui/main/UDialogFactory.h"

#include <QMessageBox>
#include <QWidget>

TDialogFactory::TDialogFactory(QWidget *Owner) : FOwner(Owner) {}

void TDialogFactory::NewWizard(const QString &convertType)
{
    ShowNotAvailable(FOwner, QStringLiteral("The %1 wizard").arg(convertType));
    BringOwnerToFront();
}

void TDialogFactory::OpenSessionInWizard(const QString &convertType, const QString &fileName)
{
    ShowNotAvailable(FOwner,
                     QStringLiteral("Opening the session \"%1\" in the %2 wizard").arg(fileName, convertType));
    BringOwnerToFront();
}

void TDialogFactory::ShowAbout()
{
    ShowNotAvailable(FOwner, QStringLiteral("The about box"));
}

void TDialogFactory::CheckUpdate()
{
    ShowNotAvailable(FOwner, QStringLiteral("The update check"));
}

void TDialogFactory::ShowNotAvailable(QWidget *Parent, const QString &Feature)
{
    QMessageBox::information(Parent, QStringLiteral("Quillmoor"),
                             QStringLiteral("%1 is not available yet.").arg(Feature));
}

void TDialogFactory::BringOwnerToFront()
{
    if (FOwner == nullptr)
        return;
    FOwner->raise();
    FOwner->activateWindow();
}
