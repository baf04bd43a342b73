/*
 * Shows and copies a plain-text summary of the source and target database sides: the type caption
 * and server version of each connected side. The text is built afresh on each show and on each
 * copy.
 */
#include "ui/db/UDBInfoDlg.h"

#include "app/UDBConvertApp.h"
#include "db/UDBLogon.h"
#include "db/UDBLogonOption.h"
#include "db/UDBObjectFactory.h"
#include "platform/dbc/Connection.h"

#include "ui_UDBInfoDlg.h"

#include <QApplication>
#include <QClipboard>

namespace {

QString SideInfo(const QString &heading, const TDBObjectFactory *side)
{
    // A missing side, a missing connection or a closed connection yields an empty section, so the
    // whole text is empty when nothing is connected.
    if (side == nullptr || side->GetConnection() == nullptr || !side->GetConnection()->connected())
        return QString();
    return heading + QStringLiteral("\r\nDB Type: ") + side->GetLogon()->GetLogonOption()->GetDBTypeCaption()
           + QStringLiteral("\r\nVersion: ") + side->GetConnection()->serverVersion() + QStringLiteral("\r\n\r\n");
}

} // namespace

TDBInfoDlg::TDBInfoDlg(QWidget *parent, TDBObjectFactory *source, TDBObjectFactory *target)
    : QDialog(parent), ui(std::make_unique<Ui::TDBInfoDlg>()),
      Source(source != nullptr ? source : SourceDBObjectFactory),
      Target(target != nullptr ? target : DestDBObjectFactory)
{
    ui->setupUi(this);
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCopy, &QPushButton::clicked, this, &TDBInfoDlg::Copy);
}

TDBInfoDlg::~TDBInfoDlg() = default;

QString TDBInfoDlg::InfoText() const
{
    return SideInfo(QStringLiteral("[Source DB]"), Source) + SideInfo(QStringLiteral("[Target DB]"), Target);
}

void TDBInfoDlg::showEvent(QShowEvent *event)
{
    // The text is built with CRLF line ends, which Copy keeps; only the display turns them into
    // plain newlines.
    ui->memInfo->setPlainText(QString(InfoText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QDialog::showEvent(event);
}

void TDBInfoDlg::Copy()
{
    QApplication::clipboard()->setText(InfoText());
}
