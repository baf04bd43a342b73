/*
 * Reports an error text to the support service. The constructor shows a shortened message, an
 * optional screenshot preview and the debug log, and it builds the base form fields in FFields,
 * adding a help keyword when an Office-related solution is found. Send lists everything for
 * confirmation, and FieldsToSend adds the screenshot path and log only when their boxes are
 * ticked. Post uploads the fields as a multipart form and keeps the answer in FReply.
 * ShowExceptionReport captures the active window, runs the dialog and shows that answer as HTML.
 */
#include "ui/support/UExceptionReportDlg.h"

#include "app/UApp.h"
#include "db/access/UOfficeVersionSolution.h"
#include "log/UDebugHelper.h"
#include "log/ULog.h"
#include "ui/support/USupportService.h"

#include "ui_UExceptionReportDlg.h"
#include "ui_UWebBrowserForm.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMessageBox>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmap>
#include <QSysInfo>
#include <QUrl>

namespace {

// Returns the value of the first pair named Name, or an empty string when there is none.
QString Field(const QList<QPair<QString, QString>> &Fields, const QString &Name)
{
    for (const auto &field : Fields)
        if (field.first == Name)
            return field.second;
    return {};
}

QString EnvironmentInfo()
{
    // Without an application object, only the operating system's name is given.
    return AppInstance != nullptr ? AppInstance->GetEnvironmentInfo() : QSysInfo::prettyProductName();
}

QString DebugLog()
{
    QString text;
    TDebugHelper::GetLogText(text);
    return text;
}

} // namespace

// Order matters: the two prefix checks run before the substring check. For example, "Access
// violation at ..." shows "Memory Error". The full text is still sent in the "info" and "msg"
// fields.
QString TExceptionReportDlg::ShownMessage(const QString &Text)
{
    if (Text.startsWith(QLatin1String("Assertion failure")))
        return QStringLiteral("Assertion failure");
    if (Text.startsWith(QLatin1String("Access violation")))
        return QStringLiteral("Memory Error");
    if (Text.contains(QLatin1String("UniDAC")))
        return QStringLiteral("Database Error");
    return Text;
}

TExceptionReportDlg::TExceptionReportDlg(const QString &Text, const QString &ScreenshotFile, QWidget *parent)
    : QDialog(parent), FScreenshot(ScreenshotFile), ui(std::make_unique<Ui::TExceptionReportDlg>())
{
    ui->setupUi(this);
    const QString shown = ShownMessage(Text);
    ui->lblMessage->setText(shown);
    ui->lblMessage->setToolTip(shown);
    // An empty path or a file that fails to load gives a null pixmap; then the box is unticked and
    // disabled and the preview is hidden, so no screenshot is sent.
    const QPixmap shot = FScreenshot.isEmpty() ? QPixmap() : QPixmap(FScreenshot);
    if (!shot.isNull())
        ui->imgScreenshot->setPixmap(shot.scaled(360, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    ui->chkScreenshot->setChecked(!shot.isNull());
    ui->chkScreenshot->setEnabled(!shot.isNull());
    ui->imgScreenshot->setVisible(!shot.isNull());
    // Lets eventFilter open the full-size picture when the preview is clicked.
    ui->imgScreenshot->installEventFilter(this);
    ui->memLog->setPlainText(DebugLog());
    connect(ui->chkScreenshot, &QCheckBox::toggled, ui->imgScreenshot, &QWidget::setVisible);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TExceptionReportDlg::Send);
    // The solution link and the OK button both lead to Send.
    connect(ui->lblNotify, &QLabel::linkActivated, this, &TExceptionReportDlg::Send);

    const TOfficeFacts facts = TOfficeVersionSolution::GatherFacts();
    // "access_version" reads "version (architecture)" only when the gathered facts have a version;
    // "excel_version" is always empty.
    FFields = {{QStringLiteral("app_name"), QStringLiteral("Quillmoor")},
               {QStringLiteral("os_version"), QSysInfo::prettyProductName()},
               {QStringLiteral("app_version"),
                ProgramVersionText() + QStringLiteral(" (") + QSysInfo::buildCpuArchitecture() + QLatin1Char(')')},
               {QStringLiteral("access_version"),
                facts.AccessVersion.isEmpty() ? QString()
                                              : QStringLiteral("%1 (%2)").arg(facts.AccessVersion, facts.AccessArch)},
               {QStringLiteral("excel_version"), QString()},
               {QStringLiteral("info"), QStringLiteral("Exception: ") + Text + QStringLiteral("\r\n\r\nSystem Info: ")
                                            + EnvironmentInfo()},
               {QStringLiteral("msg"), Text}};
    TOfficeVersionSolution solution;
    // The debug log is searched only when the message itself gives no solution. On success the
    // keyword field makes HasKeyword true, which later maximises the reply window.
    if (solution.Solve(Text) || solution.Solve(DebugLog())) {
        ui->lblNotify->setText(QStringLiteral("<a href=\"send\">%1</a>").arg(solution.Solution.toHtmlEscaped()));
        ui->lblNotify->setToolTip(solution.Solution);
        FFields.append({QStringLiteral("keyword"), solution.HelpKeyword});
    }
}

TExceptionReportDlg::~TExceptionReportDlg() = default;

bool TExceptionReportDlg::eventFilter(QObject *Watched, QEvent *Event)
{
    // A left-button release on the preview opens the screenshot file with the system's default
    // viewer, and the event is consumed.
    if (Watched == ui->imgScreenshot && Event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(FScreenshot));
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

bool TExceptionReportDlg::HasKeyword() const
{
    return std::any_of(FFields.begin(), FFields.end(), [](const auto &f) { return f.first == QLatin1String("keyword"); });
}

QList<QPair<QString, QString>> TExceptionReportDlg::FieldsToSend() const
{
    // Works on a copy, so repeated calls to Send never add the extras to FFields twice.
    QList<QPair<QString, QString>> fields = FFields;
    if (ui->chkScreenshot->isChecked() && !FScreenshot.isEmpty())
        fields.append({QStringLiteral("screenshot"), FScreenshot});
    if (ui->chkLog->isChecked())
        fields.append({QStringLiteral("log"), ui->memLog->toPlainText()});
    return fields;
}

void TExceptionReportDlg::Send()
{
    const QList<QPair<QString, QString>> fields = FieldsToSend();
    QString shown;
    // The screenshot appears as its path and size rather than its content; a missing file shows 0
    // bytes.
    for (const auto &field : fields) {
        shown += field.first + QStringLiteral(": ");
        shown += field.first == QLatin1String("screenshot")
                     ? QStringLiteral("the picture %1 (%2 bytes)").arg(field.second).arg(QFileInfo(field.second).size())
                     : field.second;
        shown += QLatin1Char('\n');
    }
    QMessageBox confirm(QMessageBox::Question, QStringLiteral("Send Report"),
                        QStringLiteral("This report goes to %1. Send it?").arg(ServiceHost()),
                        QMessageBox::NoButton, this);
    confirm.setObjectName(QStringLiteral("SendConfirmation"));
    confirm.setDetailedText(shown);
    QPushButton *sendButton = confirm.addButton(QStringLiteral("Send"), QMessageBox::AcceptRole);
    confirm.addButton(QMessageBox::Cancel);
    // Any outcome other than the Send button (Cancel, Escape, closing the box) returns here and
    // leaves the report dialog open.
    confirm.exec();
    if (confirm.clickedButton() != sendButton)
        return;
    // Post blocks in a nested event loop, so the wait cursor marks the whole upload.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool sent = Post(fields);
    QApplication::restoreOverrideCursor();
    // The log is cleared only when it was included and the upload succeeded.
    if (sent && ui->chkLog->isChecked())
        TDebugHelper::Clear();
    // Closes the dialog after an attempt whether or not it succeeded; after a failure FReply stays
    // empty, so no reply is shown.
    accept();
}

bool TExceptionReportDlg::Post(const QList<QPair<QString, QString>> &Fields)
{
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &field : Fields) {
        QHttpPart part;
        // Any field whose lower-case name contains "screenshot" is sent as the file at its path,
        // typed by suffix. A file that cannot be opened drops the field altogether.
        if (field.first.toLower().contains(QLatin1String("screenshot"))) {
            const QString suffix = QFileInfo(field.second).suffix().toLower();
            const QString type = suffix == QLatin1String("gif") ? QStringLiteral("mime/gif")
                                 : suffix == QLatin1String("png") ? QStringLiteral("mime/png")
                                                                  : QStringLiteral("mime/jpeg");
            QFile file(field.second);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            part.setHeader(QNetworkRequest::ContentTypeHeader, type);
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                               .arg(field.first, QFileInfo(field.second).fileName()));
            part.setBody(file.readAll());
        } else {
            // Every other field goes as a UTF-8 text part named after the field.
            part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain; charset=UTF-8"));
            part.setRawHeader("Content-Transfer-Encoding", "8bit");
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(field.first));
            part.setBody(field.second.toUtf8());
        }
        multi->append(part);
    }
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(ServiceHost() + QStringLiteral("report_exception.php")));
    // The transfer is abandoned when no data moves for the service's timeout.
    request.setTransferTimeout(ServiceTimeoutMs());
    QNetworkReply *reply = network.post(request, multi);
    // Parenting the multipart to the reply frees it together with the reply.
    multi->setParent(reply);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Waits here for the reply to finish while other events keep being processed.
    loop.exec();
    // Deletion is deferred to the event loop, so the reply can still be read below.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        QMessageBox::critical(this, QStringLiteral("Error Message"),
                              QStringLiteral("The report could not be sent: ") + reply->errorString());
        return false;
    }
    // The service's answer, returned by Reply and shown afterwards by ShowExceptionReport.
    FReply = QString::fromUtf8(reply->readAll());
    return true;
}

void ShowExceptionReport(const QString &Text)
{
    QString screenshot;
    if (QWidget *window = QApplication::activeWindow()) {
        // The same file is overwritten each time; the path stays empty when there is no active
        // window or the save fails.
        const QString file = GetAppDataFolder(QStringLiteral("Quillmoor")) + QStringLiteral("screenshot.jpg");
        if (window->grab().save(file, "JPG", 70))
            screenshot = file;
    }
    TExceptionReportDlg dialog(Text, screenshot, QApplication::activeWindow());
    dialog.exec();
    // The reply window is maximised when a solution keyword was found.
    if (!dialog.Reply().isEmpty())
        ShowHtml(dialog.Reply(), dialog.HasKeyword());
}

void ShowHtml(const QString &Html, bool Maximized, QWidget *Parent)
{
    QDialog form(Parent);
    Ui::TWebBrowserForm ui;
    ui.setupUi(&form);
    const QString text = Html.trimmed();
    // The trimmed text is prefixed with "<html>" unless it already starts with "<html".
    ui.WebBrowser1->setHtml(text.startsWith(QLatin1String("<html")) ? text : QStringLiteral("<html>") + text);
    if (Maximized)
        form.setWindowState(Qt::WindowMaximized);
    form.exec();
}
