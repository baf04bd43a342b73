/*
 * Runs the update check against the version service and decides whether the dialog ever appears.
 * NotifyUpdate gates the automatic check on the stored opt-out and the last check date, while
 * CheckUpdate always builds and shows a dialog; both then call Check, whose network reply lands in
 * Answered. Answered fills the labels through SetTexts, records today's date, and either shows the
 * dialog or emits Finished(false) and deletes it. The opt-out flag and the check date are shared
 * settings under SupportRegKey(), read and written by every instance.
 */
#include "ui/support/UNotifyUpdateDlg.h"

#include "app/URegistryUtil.h"
#include "ui/support/USupportService.h"

#include "ui_UNotifyUpdateDlg.h"

#include <QDate>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace {

const QString kNotNotify = QStringLiteral("NotNotifyUpdate");
const QString kCheckDate = QStringLiteral("CheckUpdateDate");

// Stores today as yyyyMMdd, the same format NotifyUpdate parses back with QDate::fromString.
void RecordCheckDate()
{
    WriteRegString(SupportRegKey(), kCheckDate, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
}

} // namespace

TNotifyUpdateDlg::TNotifyUpdateDlg(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TNotifyUpdateDlg>())
{
    ui->setupUi(this);
    // The dialog frees itself when the user closes it; the path that never shows it frees it with
    // deleteLater in Answered instead.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    // The box starts from the stored flag, and each click writes "-1" or "0" at once, so the
    // choice is kept however the dialog is then closed.
    ui->chkNotShow->setChecked(ReadRegBool(SupportRegKey(), kNotNotify, false));
    connect(ui->chkNotShow, &QCheckBox::clicked, this, [](bool checked) {
        WriteRegString(SupportRegKey(), kNotNotify, checked ? QStringLiteral("-1") : QStringLiteral("0"));
    });
    // Owned through Qt parenting, so the manager is deleted together with the dialog.
    FNetwork = new QNetworkAccessManager(this);
}

TNotifyUpdateDlg::~TNotifyUpdateDlg() = default;

QString TNotifyUpdateDlg::CurrentVersion()
{
    return ProgramVersionText().section(QLatin1Char('.'), 0, 1);
}

bool TNotifyUpdateDlg::IsNewer(const QString &Latest)
{
    bool ok = false;
    // The answer must parse as a non-zero number in the current locale; then any text other than
    // the two-part current version counts. Example: with current "0.1", "0.2" is newer, "0.1" is
    // not, and "" or a page of text fails the parse.
    const double number = QLocale().toDouble(Latest.trimmed(), &ok);
    return ok && number != 0 && Latest.trimmed() != CurrentVersion();
}

TNotifyUpdateDlg *TNotifyUpdateDlg::NotifyUpdate(QWidget *Parent)
{
    const QString key = SupportRegKey();
    bool first = false;
    // An empty opt-out value marks the first run: it is set to "False" and the date test below is
    // skipped, so the first start checks at once.
    if (ReadRegString(key, kNotNotify).isEmpty()) {
        WriteRegString(key, kNotNotify, QStringLiteral("False"));
        first = true;
    }
    // After "Do not remind me again" no dialog is created and nullptr is returned.
    if (ReadRegBool(key, kNotNotify, false))
        return nullptr;
    if (!first) {
        const QString stored = ReadRegString(key, kCheckDate);
        // With no stored date on a later run, today is stored and this start does not check.
        if (stored.isEmpty()) {
            RecordCheckDate();
            return nullptr;
        }
        const QDate date = QDate::fromString(stored, QStringLiteral("yyyyMMdd"));
        // A stored date that does not parse returns nullptr without a check.
        if (!date.isValid())
            return nullptr;
        // The gap is measured from midnight of the stored day. Example: stored yesterday, now
        // 08:00 today gives 32 hours, so a check runs; stored today never exceeds 24 hours, so at
        // most one automatic check per calendar day.
        if (date.startOfDay().secsTo(QDateTime::currentDateTime()) <= 24 * 3600)
            return nullptr;
    }
    // The dialog is returned before any reply arrives; after Finished(false) it deletes itself, so
    // the caller must not keep using the pointer.
    auto *dialog = new TNotifyUpdateDlg(Parent);
    dialog->setWindowTitle(QStringLiteral("Upgrade Notify"));
    dialog->Check(false);
    return dialog;
}

void TNotifyUpdateDlg::CheckUpdate(QWidget *Parent)
{
    auto *dialog = new TNotifyUpdateDlg(Parent);
    dialog->setWindowTitle(QStringLiteral("Check Update"));
    // Asked for by the user: the dialog answers at once and tells the outcome when it is in; the
    // request goes on while it is shown.
    dialog->ui->lblHeader->setText(QStringLiteral("Checking for a newer version of Quillmoor..."));
    // Check only starts the request; exec runs the event loop in which the reply's finished
    // handler fills this already visible dialog.
    dialog->Check(true);
    dialog->exec();
}

void TNotifyUpdateDlg::Check(bool Manual)
{
    // The query sends the full four-part version, while the answer is compared with the two-part
    // CurrentVersion.
    QUrl url(ServiceHost() + QStringLiteral("versioncheck.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("product"), QStringLiteral("Quillmoor"));
    query.addQueryItem(QStringLiteral("version"), ProgramVersionText());
    url.setQuery(query);
    QNetworkRequest request(url);
    // A stalled transfer ends with an error after this many milliseconds, which the handler treats
    // like any other failure.
    request.setTransferTimeout(ServiceTimeoutMs());
    QNetworkReply *reply = FNetwork->get(request);
    // Manual is captured by value because the handler runs long after Check has returned.
    connect(reply, &QNetworkReply::finished, this, [this, reply, Manual] {
        // deleteLater defers freeing the reply to the event loop, so it can still be read below.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A failed request is the current version: never an error shown to the user.
        const QString latest = reply->error() != QNetworkReply::NoError ? CurrentVersion()
                               : status == 200                          ? QString::fromUtf8(reply->readAll()).trimmed()
                                                                        : QString();
        // Error gives the current version (not newer); a status other than 200 gives empty text,
        // which fails IsNewer's parse; 200 gives the trimmed body.
        Answered(latest, Manual);
    });
}

void TNotifyUpdateDlg::Answered(const QString &Latest, bool Manual)
{
    const bool newer = IsNewer(Latest);
    if (newer) {
        // Example: an answer "0.2" shows "Updates are available for Quillmoor, version 0.2" with a
        // link to the download page under ServiceHost().
        SetTexts(QStringLiteral("Updates are available for Quillmoor, version ") + Latest,
                 QStringLiteral("Please download and install latest version from "),
                 ServiceHost() + QStringLiteral("quillmoor/"));
    } else if (Manual) {
        SetTexts(QStringLiteral("This is the latest version (") + CurrentVersion() + QStringLiteral(") of Quillmoor"),
                 QStringLiteral("You can see update news on this page: "),
                 ServiceHost() + QStringLiteral("update_news.php?product=Quillmoor"));
    }
    // The date is recorded after every answer, silent ones included, so the next automatic check
    // waits at least a day.
    RecordCheckDate();
    // Finished(false) is emitted before deleteLater, so receivers still get a live sender; for the
    // manual check show() acts on the dialog that exec already shows.
    if (newer || Manual) {
        show();
        emit Finished(true);
    } else {
        emit Finished(false);
        deleteLater();
    }
}

void TNotifyUpdateDlg::SetTexts(const QString &Header, const QString &Notify, const QString &Link)
{
    ui->lblHeader->setText(Header);
    ui->lblNotify->setText(Notify);
    // The link is escaped once and fills both %1 placeholders, as the href and as the visible
    // text.
    ui->lblLink->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(Link.toHtmlEscaped()));
}
