// The about box, the update notice and the error report against an HTTP server of the test's
// own on 127.0.0.1 (one that answers and one that never does).
#include "TaskTestSupport.h"

#include "app/URegistryUtil.h"
#include "log/ULog.h"
#include "ui/support/UAboutBoxDialog.h"
#include "ui/support/UExceptionReportDlg.h"
#include "ui/support/UNotifyUpdateDlg.h"
#include "ui/support/USupportService.h"

#include <QCheckBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

/// Answers every request with Body (status 200), or, when Silent, reads it and never answers.
class TLocalHttpServer
{
public:
    // The server listens on any free local port. Each new connection feeds its incoming data to
    // Read. The constructor also writes this server's URL and a 1500 ms timeout into the support
    // registry key, so the code under test sends its requests here and gives up after that time.
    TLocalHttpServer(QByteArray Body, bool Silent) : FBody(std::move(Body)), FSilent(Silent)
    {
        EXPECT_TRUE(FServer.listen(QHostAddress::LocalHost));
        // The loop takes every connection queued since the last signal, not just one.
        QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = FServer.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Read(socket); });
        });
        WriteRegString(SupportRegKey(), QStringLiteral("ServiceHost"), Url());
        WriteRegInteger(SupportRegKey(), QStringLiteral("ServiceTimeout"), 1500);
    }

    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(FServer.serverPort()); }
    // Each complete raw request, head and body, in the order it arrived; silent servers record
    // them too.
    QList<QByteArray> Requests;

private:
    // Data builds up per socket until the blank line ending the head is in, and then until the
    // body reaches Content-Length. For example, a head whose blank line starts at byte 100 with
    // Content-Length 20 needs 124 bytes. Partial reads just return and wait for the next
    // readyRead.
    void Read(QTcpSocket *Socket)
    {
        FPending[Socket] += Socket->readAll();
        const QByteArray &data = FPending[Socket];
        const qsizetype end = data.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // The head is lowercased first, so a header written in any case is found.
        const QByteArray head = data.left(end).toLower();
        const qsizetype at = head.indexOf("content-length:");
        // 15 is the length of "content-length:". The value runs to the next CR and is trimmed.
        // With no such header the length is 0, as for a GET.
        const qsizetype length = at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
        if (data.size() < end + 4 + length)
            return;
        // The request is recorded before the silent check, so tests on a server that never answers
        // can still count what was sent.
        Requests << data;
        if (FSilent)
            return;
        // Connection: close and the disconnect end each exchange after one answer, so a client
        // must open a new connection for each request.
        Socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(FBody.size()) + "\r\n\r\n" + FBody);
        Socket->disconnectFromHost();
    }

    QTcpServer FServer;
    QByteArray FBody;
    bool FSilent;
    QHash<QTcpSocket *, QByteArray> FPending;
};

// A missing label records a failure naming it and reads as an empty string, so the test goes on.
QString Text(QWidget *Parent, const char *Name)
{
    auto *label = Parent->findChild<QLabel *>(QString::fromLatin1(Name));
    EXPECT_NE(label, nullptr) << Name;
    return label ? label->text() : QString();
}

// The tests below show the meaning of these values. NotNotifyUpdate "-1" stops the automatic
// check. "0" or empty lets it run, unless the check date is today, unreadable or empty.
void ResetUpdateSettings(const QString &NotNotify, const QString &Date)
{
    WriteRegString(SupportRegKey(), QStringLiteral("NotNotifyUpdate"), NotNotify);
    WriteRegString(SupportRegKey(), QStringLiteral("CheckUpdateDate"), Date);
}

// Same eight-digit yyyyMMdd form in which the check date is stored.
QString Today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

TEST(SupportServicesTest, AboutBoxShowsTheProgramsVersion)
{
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About"));
    // Appending ".0" gives a fourth part when the project version has three. So a.b.c shows as
    // "Version a.b (Release c Build 0)"; any part past the fourth is ignored.
    const QStringList parts = QStringLiteral(QM_PROJECT_VERSION ".0").split(QLatin1Char('.'));
    EXPECT_EQ(Text(&box, "VersionLabel1"), QStringLiteral("Version %1.%2 (Release %3 Build %4)")
                                               .arg(parts.value(0), parts.value(1), parts.value(2), parts.value(3)));
    EXPECT_TRUE(Text(&box, "ProductName").startsWith(QStringLiteral("Quillmoor (")));
    EXPECT_TRUE(Text(&box, "Copyright").endsWith(QString::number(QDate::currentDate().year())));
    EXPECT_EQ(Text(&box, "Comments"), QString());
}

TEST(SupportServicesTest, ManualCheckShowsANewerVersionOrTheUpToDateTexts)
{
    // Only "9.5" counts as newer. "0", an empty answer, text that is no version, and the current
    // version itself all give the up-to-date header.
    const struct { QByteArray answer; bool newer; } cases[] = {
        {"9.5", true}, {"0", false}, {"", false}, {"soon", false},
        {TNotifyUpdateDlg::CurrentVersion().toUtf8(), false}};
    for (const auto &c : cases) {
        // A new server for each case rewrites ServiceHost to its own port and starts with no
        // recorded requests.
        TLocalHttpServer server(c.answer, false);
        // The manual check runs even with reminders turned off ("-1") and no previous check date.
        ResetUpdateSettings(QStringLiteral("-1"), QString());
        QString title, header, link;
        WhenModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<TNotifyUpdateDlg *>(modal);
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            // Shown at once; filled when the answer is in.
            QTest::qWaitFor([&] { return !Text(dialog, "lblLink").isEmpty(); }, 5000);
            header = Text(dialog, "lblHeader");
            link = Text(dialog, "lblLink");
            dialog->close();
        });
        // CheckUpdate returns only after the handler has closed the dialog, so title, header and
        // link are set by the time they are checked.
        TNotifyUpdateDlg::CheckUpdate(nullptr);
        EXPECT_EQ(title, QStringLiteral("Check Update"));
        if (c.newer)
            EXPECT_EQ(header, QStringLiteral("Updates are available for Quillmoor, version ") + c.answer);
        else
            EXPECT_EQ(header, QStringLiteral("This is the latest version (%1) of Quillmoor").arg(TNotifyUpdateDlg::CurrentVersion()))
                << c.answer.constData();
        EXPECT_TRUE(link.contains(server.Url())) << "links go to the configured host";
        ASSERT_EQ(server.Requests.size(), 1);
        EXPECT_TRUE(server.Requests[0].startsWith("GET /versioncheck.php?product=Quillmoor&version=")) << server.Requests[0].constData();
        // A manual check stores today as the last check date.
        EXPECT_EQ(ReadRegString(SupportRegKey(), QStringLiteral("CheckUpdateDate")), Today());
    }
}

TEST(SupportServicesTest, AutomaticCheckRunsAtMostOnceADayAndNeverWaitsForTheNetwork)
{
    TLocalHttpServer server("9.5", false);
    // Despite its name, this date is two days back, so it is never today.
    const QString yesterday = QDate::currentDate().addDays(-2).toString(QStringLiteral("yyyyMMdd"));
    // No check: not reminded, checked today, a date that is no date, and no date yet (which is set).
    for (const auto &[notNotify, date] : {std::pair{QStringLiteral("-1"), yesterday}, {QStringLiteral("0"), Today()},
                                          {QStringLiteral("0"), QStringLiteral("2026-1-1")}, {QStringLiteral("0"), QString()}}) {
        ResetUpdateSettings(notNotify, date);
        EXPECT_EQ(TNotifyUpdateDlg::NotifyUpdate(nullptr), nullptr) << date.toStdString();
    }
    EXPECT_EQ(ReadRegString(SupportRegKey(), QStringLiteral("CheckUpdateDate")), Today());
    EXPECT_TRUE(server.Requests.isEmpty());

    // First start (no setting yet) and a check two days ago both ask, and show the newer version.
    for (const QString &notNotify : {QString(), QStringLiteral("0")}) {
        ResetUpdateSettings(notNotify, yesterday);
        QPointer<TNotifyUpdateDlg> dialog = TNotifyUpdateDlg::NotifyUpdate(nullptr);
        ASSERT_NE(dialog, nullptr);
        // The spy is made after NotifyUpdate returns. Finished's first argument is true when the
        // answer was a newer version.
        QSignalSpy finished(dialog.data(), &TNotifyUpdateDlg::Finished);
        ASSERT_TRUE(finished.wait(5000));
        EXPECT_TRUE(finished.at(0).at(0).toBool());
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Upgrade Notify"));
        EXPECT_TRUE(dialog->isVisible());
        // "Do not remind me again" is stored at once.
        QTest::mouseClick(dialog->findChild<QCheckBox *>(QStringLiteral("chkNotShow")), Qt::LeftButton);
        EXPECT_EQ(ReadRegString(SupportRegKey(), QStringLiteral("NotNotifyUpdate")), QStringLiteral("-1"));
        dialog->close();
    }
    // The two asking rounds made exactly two requests; the four skipped cases made none.
    EXPECT_EQ(server.Requests.size(), 2);
}

TEST(SupportServicesTest, AServerThatNeverAnswersDelaysNothingAndShowsNothing)
{
    // The silent server records the request but never answers, so only the 1500 ms ServiceTimeout
    // ends the wait.
    TLocalHttpServer server("9.5", true);
    ResetUpdateSettings(QString(), QString());
    QElapsedTimer clock;
    clock.start();
    // NotifyUpdate returns a hidden dialog right away while the request is still pending.
    QPointer<TNotifyUpdateDlg> dialog = TNotifyUpdateDlg::NotifyUpdate(nullptr);
    const qint64 returnedAfter = clock.elapsed();
    ASSERT_NE(dialog, nullptr);
    EXPECT_LT(returnedAfter, 1000) << "start-up goes on while the request waits";
    EXPECT_FALSE(dialog->isVisible());
    QSignalSpy finished(dialog.data(), &TNotifyUpdateDlg::Finished);
    // The 10 s wait leaves ample room over the 1500 ms timeout, after which Finished carries
    // false.
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(finished.at(0).at(0).toBool()) << "no answer is no newer version, silently";
    EXPECT_EQ(server.Requests.size(), 1);
    // QTRY_VERIFY keeps events running until the QPointer goes null, that is, until the dialog is
    // deleted without ever being shown.
    QTRY_VERIFY(dialog.isNull());
}

TEST(SupportServicesTest, ErrorReportSendsOnlyWhatItShowedAndOnlyWhenAsked)
{
    TLocalHttpServer server("<p>Thank you</p>", false);
    // A debug log line is written so the report could carry it. The later checks show it stays out
    // once chkLog is unticked.
    TLog::Global()->Debug(QStringLiteral("recent line of the debug log"));
    const QString shot = QDir(QDir::tempPath()).filePath(QStringLiteral("qm-test-shot.jpg"));
    // A 40x30 JPEG at quality 70 in the temp folder serves as the screenshot handed to the dialog.
    QPixmap(40, 30).save(shot, "JPG", 70);
    const QString error = QStringLiteral("Access violation at address 0042");
    {
        // The first dialog lives in its own scope and is destroyed before the second is built on
        // the same server.
        TExceptionReportDlg dialog(error, shot);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Error Message"));
        // For an access-violation text the label shows "Memory Error", while the request below
        // carries the full error text.
        EXPECT_EQ(Text(&dialog, "lblMessage"), QStringLiteral("Memory Error"));
        EXPECT_TRUE(dialog.findChild<QCheckBox *>(QStringLiteral("chkScreenshot"))->isChecked());
        // Cancelling the confirmation sends nothing.
        WhenModal([](QWidget *box) { static_cast<QMessageBox *>(box)->button(QMessageBox::Cancel)->click(); }, &dialog);
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("OKBtn")), Qt::LeftButton);
        EXPECT_TRUE(server.Requests.isEmpty());
    }

    TExceptionReportDlg dialog(error, shot);
    dialog.show();
    // click toggles chkLog. The request checks below show it ends up unticked, so it started
    // ticked.
    dialog.findChild<QCheckBox *>(QStringLiteral("chkLog"))->click();
    QString shown;
    // The handler copies the confirmation's detailed text and presses the button labelled "Send".
    WhenModal([&](QWidget *box) {
        auto *confirm = static_cast<QMessageBox *>(box);
        shown = confirm->detailedText();
        for (QAbstractButton *button : confirm->buttons())
            if (button->text() == QStringLiteral("Send"))
                button->click();
    }, &dialog);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("OKBtn")), Qt::LeftButton);
    // QTRY_COMPARE keeps events running until the upload finishes and the dialog accepts.
    QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
    ASSERT_EQ(server.Requests.size(), 1);
    const QByteArray request = server.Requests[0];
    EXPECT_TRUE(request.startsWith("POST /report_exception.php"));
    // Each field must appear both in the multipart request as name="field" and in the shown
    // details as "field: ".
    for (const char *field : {"app_name", "os_version", "app_version", "info", "msg", "screenshot"}) {
        EXPECT_TRUE(request.contains("name=\"" + QByteArray(field) + "\"")) << field;
        EXPECT_TRUE(shown.contains(QString::fromLatin1(field) + QStringLiteral(": "))) << field;
    }
    EXPECT_TRUE(request.contains(error.toUtf8())) << "the full text goes, not the shown one";
    // The screenshot part carries the content type "mime/jpeg".
    EXPECT_TRUE(request.contains("mime/jpeg"));
    EXPECT_FALSE(request.contains("name=\"log\"")) << "the log was unticked";
    EXPECT_FALSE(request.contains("recent line of the debug log"));
    EXPECT_FALSE(shown.contains(QStringLiteral("log: ")));
    // Reply holds the server's answer body as received.
    EXPECT_EQ(dialog.Reply(), QStringLiteral("<p>Thank you</p>"));
}

TEST(SupportServicesTest, AReportThatCannotBeSentSaysSo)
{
    // A silent server never answers, so the send fails once the timeout passes.
    TLocalHttpServer server("", true);
    TExceptionReportDlg dialog(QStringLiteral("boom"), QString());
    dialog.show();
    // Sent from the link this time, which asks first just like "Send Report".
    auto *link = dialog.findChild<QLabel *>(QStringLiteral("lblNotify"));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->text().contains(QStringLiteral(">Report error and search the solution<")));
    QString failure;
    WhenModal([&](QWidget *box) {
        for (QAbstractButton *button : static_cast<QMessageBox *>(box)->buttons())
            if (button->text() == QStringLiteral("Send"))
                button->click();
        // The error-box handler is installed from inside the confirmation handler, so it is ready
        // when the failed send raises its message.
        WhenModal([&](QWidget *error) {
            failure = static_cast<QMessageBox *>(error)->text();
            static_cast<QMessageBox *>(error)->accept();
        }, &dialog);
    }, &dialog);
    // Emitting linkActivated with "send" takes the same path as a click on the link in the label.
    emit link->linkActivated(QStringLiteral("send"));
    EXPECT_TRUE(failure.startsWith(QStringLiteral("The report could not be sent: "))) << failure.toStdString();
    EXPECT_TRUE(dialog.Reply().isEmpty());
}

} // namespace

namespace {

TEST(SupportServicesTest, ReportPicturesTheActiveWindowAndClosesWithoutSendingUnlessAsked)
{
    TLocalHttpServer server("<p>never asked</p>", false);
    QWidget window;
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The file is removed first, so the size check below can only pass on a screenshot taken in
    // this test.
    const QString shot = GetAppDataFolder(QStringLiteral("Quillmoor")) + QStringLiteral("screenshot.jpg");
    QFile::remove(shot);
    bool pictured = false;
    QString message;
    // The handler is parented to the shown window, and CancelBtn closes the report without
    // sending.
    WhenModal([&](QWidget *dialog) {
        pictured = dialog->findChild<QCheckBox *>(QStringLiteral("chkScreenshot"))->isChecked();
        message = Text(dialog, "lblMessage");
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("CancelBtn")), Qt::LeftButton);
    }, &window);
    // ShowExceptionReport pictures the active window and then opens the report modally; the
    // handler above answers it.
    ShowExceptionReport(QStringLiteral("Database is locked"));
    EXPECT_TRUE(pictured);
    EXPECT_EQ(message, QStringLiteral("Database is locked"));
    // The saved image has the window's 300x200 size, so it shows the active window and not the
    // whole screen.
    EXPECT_EQ(QImage(shot).size(), QSize(300, 200)) << "the active window, as a JPEG in the data folder";
    EXPECT_TRUE(server.Requests.isEmpty()) << "Close sends nothing";
}

} // namespace
