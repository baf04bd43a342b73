#include "ui/support/UExceptionReportDlg.h"

#include "app/UApp.h"
#include "db/access/UOfficeVersionSolution.h"
#include "log/UDebugHelper.h"
#include "log/ULog.h"
#include "ui/support/USupportService.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHttpMultiPart>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString Field(const QList<QPair<QString, QString>> &Fields, const QString &Name)
{
    for (const auto &field : Fields)
        if (field.first == Name)
            return field.second;
    return {};
}

QString EnvironmentInfo()
{
    return AppInstance != nullptr ? AppInstance->GetEnvironmentInfo() : QSysInfo::prettyProductName();
}

QString DebugLog()
{
    QString text;
    TDebugHelper::GetLogText(text);
    return text;
}

} // namespace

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
    : QDialog(parent), FScreenshot(ScreenshotFile)
{
    setObjectName(QStringLiteral("ExceptionReportDlg"));
    setWindowTitle(QStringLiteral("Error Message"));
    const QString shown = ShownMessage(Text);
    auto *message = new QLabel(shown);
    message->setObjectName(QStringLiteral("lblMessage"));
    message->setWordWrap(true);
    message->setToolTip(shown);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FNotify = new QLabel;
    FNotify->setObjectName(QStringLiteral("lblNotify"));
    FNotify->setWordWrap(true);
    FNotify->hide();
    FWithScreenshot = new QCheckBox(QStringLiteral("Include Screenshot"));
    FWithScreenshot->setObjectName(QStringLiteral("chkScreenshot"));
    auto *picture = new QLabel;
    picture->setObjectName(QStringLiteral("imgScreenshot"));
    picture->setAccessibleName(QStringLiteral("Screenshot"));
    picture->setAlignment(Qt::AlignCenter);
    const QPixmap shot = FScreenshot.isEmpty() ? QPixmap() : QPixmap(FScreenshot);
    if (!shot.isNull())
        picture->setPixmap(shot.scaled(360, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    FWithScreenshot->setChecked(!shot.isNull());
    FWithScreenshot->setEnabled(!shot.isNull());
    picture->setVisible(!shot.isNull());
    FWithLog = new QCheckBox(QStringLiteral("Include Log"));
    FWithLog->setObjectName(QStringLiteral("chkLog"));
    FWithLog->setChecked(true);
    FLog = new QPlainTextEdit(DebugLog());
    FLog->setObjectName(QStringLiteral("memLog"));
    FLog->setReadOnly(true);
    FLog->setAccessibleName(QStringLiteral("Log"));
    auto *send = new QPushButton(QStringLiteral("Send Report"));
    send->setObjectName(QStringLiteral("OKBtn"));
    send->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("CancelBtn"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(send);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addWidget(FNotify);
    layout->addWidget(FWithScreenshot);
    layout->addWidget(picture);
    layout->addWidget(FWithLog);
    layout->addWidget(FLog, 1);
    layout->addLayout(buttons);
    connect(FWithScreenshot, &QCheckBox::toggled, picture, &QWidget::setVisible);
    connect(FWithLog, &QCheckBox::toggled, FLog, &QWidget::setVisible);
    connect(send, &QPushButton::clicked, this, &TExceptionReportDlg::Send);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 460);

    const TOfficeFacts facts = TOfficeVersionSolution::GatherFacts();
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
    if (solution.Solve(Text) || solution.Solve(DebugLog())) {
        FNotify->setText(solution.Solution);
        FNotify->setToolTip(solution.Solution);
        FNotify->show();
        FFields.append({QStringLiteral("keyword"), solution.HelpKeyword});
    }
}

bool TExceptionReportDlg::HasKeyword() const
{
    return std::any_of(FFields.begin(), FFields.end(), [](const auto &f) { return f.first == QLatin1String("keyword"); });
}

QList<QPair<QString, QString>> TExceptionReportDlg::FieldsToSend() const
{
    QList<QPair<QString, QString>> fields = FFields;
    if (FWithScreenshot->isChecked() && !FScreenshot.isEmpty())
        fields.append({QStringLiteral("screenshot"), FScreenshot});
    if (FWithLog->isChecked())
        fields.append({QStringLiteral("log"), FLog->toPlainText()});
    return fields;
}

void TExceptionReportDlg::Send()
{
    const QList<QPair<QString, QString>> fields = FieldsToSend();
    QString shown;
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
    confirm.exec();
    if (confirm.clickedButton() != sendButton)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool sent = Post(fields);
    QApplication::restoreOverrideCursor();
    if (sent && FWithLog->isChecked())
        TDebugHelper::Clear();
    accept();
}

bool TExceptionReportDlg::Post(const QList<QPair<QString, QString>> &Fields)
{
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &field : Fields) {
        QHttpPart part;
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
    request.setTransferTimeout(ServiceTimeoutMs());
    QNetworkReply *reply = network.post(request, multi);
    multi->setParent(reply);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        QMessageBox::critical(this, QStringLiteral("Error Message"),
                              QStringLiteral("The report could not be sent: ") + reply->errorString());
        return false;
    }
    FReply = QString::fromUtf8(reply->readAll());
    return true;
}

void ShowExceptionReport(const QString &Text)
{
    QString screenshot;
    if (QWidget *window = QApplication::activeWindow()) {
        const QString file = GetAppDataFolder(QStringLiteral("Quillmoor")) + QStringLiteral("screenshot.jpg");
        if (window->grab().save(file, "JPG", 70))
            screenshot = file;
    }
    TExceptionReportDlg dialog(Text, screenshot, QApplication::activeWindow());
    dialog.exec();
    if (!dialog.Reply().isEmpty())
        ShowHtml(dialog.Reply(), dialog.HasKeyword());
}

void ShowHtml(const QString &Html, bool Maximized, QWidget *Parent)
{
    QDialog form(Parent);
    form.setObjectName(QStringLiteral("WebBrowserForm"));
    form.setWindowTitle(QStringLiteral("Web Browser"));
    auto *browser = new QTextBrowser;
    browser->setObjectName(QStringLiteral("WebBrowser1"));
    browser->setOpenExternalLinks(true);
    const QString text = Html.trimmed();
    browser->setHtml(text.startsWith(QLatin1String("<html")) ? text : QStringLiteral("<html>") + text);
    auto *layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    form.resize(584, 362);
    if (Maximized)
        form.setWindowState(Qt::WindowMaximized);
    form.exec();
}
