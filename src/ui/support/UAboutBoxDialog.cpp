#include "ui/support/UAboutBoxDialog.h"

#include "ui/support/USupportService.h"

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QSysInfo>
#include <QVBoxLayout>

namespace {

QLabel *Named(const QString &Name, const QString &Text)
{
    auto *label = new QLabel(Text);
    label->setObjectName(Name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

QString VersionLabelText(const QString &Version, const QString &Mask)
{
    const QStringList parts = Version.split(QLatin1Char('.'));
    return Mask.arg(parts.value(0), parts.value(1), parts.value(2), parts.value(3));
}

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    auto *icon = new QLabel;
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    const QIcon appIcon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                              : QApplication::windowIcon();
    icon->setPixmap(appIcon.pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    auto *product = Named(QStringLiteral("ProductName"),
                          QStringLiteral("Quillmoor (%1)").arg(QSysInfo::buildCpuArchitecture()));
    QFont bold = product->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    product->setFont(bold);
    auto *texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(Named(QStringLiteral("VersionLabel1"), VersionLabelText(ProgramVersionText())));
    texts->addWidget(Named(QStringLiteral("Copyright"),
                           QStringLiteral("Copyright \u00A9 Marrowby, %1").arg(QDate::currentDate().year())));
    texts->addWidget(Named(QStringLiteral("Comments"), QString()));
    texts->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addLayout(texts, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);
    resize(360, 200);
}

void TAboutBoxDialog::Execute(QWidget *Parent)
{
    TAboutBox box(Parent);
    box.exec();
}
