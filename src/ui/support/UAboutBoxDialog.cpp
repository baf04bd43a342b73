/*
 * Fills the about dialog from the window icon, the build architecture, the program version and the
 * current year, and shows it modally through TAboutBoxDialog::Execute.
 */
#include "ui/support/UAboutBoxDialog.h"

#include "ui/support/USupportService.h"

#include "ui_UAboutBox.h"

#include <QApplication>
#include <QDate>
#include <QStyle>
#include <QSysInfo>

QString VersionLabelText(const QString &Version, const QString &Mask)
{
    const QStringList parts = Version.split(QLatin1Char('.'));
    return Mask.arg(parts.value(0), parts.value(1), parts.value(2), parts.value(3));
}

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TAboutBox>())
{
    ui->setupUi(this);
    // An application without a window icon shows the standard information icon instead.
    const QIcon appIcon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_MessageBoxInformation)
                                                              : QApplication::windowIcon();
    ui->ProgramIcon->setPixmap(appIcon.pixmap(48, 48));
    ui->ProductName->setText(QStringLiteral("Quillmoor (%1)").arg(QSysInfo::buildCpuArchitecture()));
    ui->VersionLabel1->setText(VersionLabelText(ProgramVersionText()));
    ui->Copyright->setText(QStringLiteral("Copyright \u00A9 Marrowby, %1").arg(QDate::currentDate().year()));
}

TAboutBox::~TAboutBox() = default;

void TAboutBoxDialog::Execute(QWidget *Parent)
{
    TAboutBox box(Parent);
    box.exec();
}
