// The error report: the error, a screenshot and the recent debug log, sent to the maker only when
// the user asks and after showing exactly what goes.
#pragma once

#include <QDialog>
#include <QList>
#include <QPair>

#include <memory>

namespace Ui {
class TExceptionReportDlg;
}

/// "Error Message": `lblMessage`, the link `lblNotify` ("Report error and search the solution", or
/// the known fix when one is found), `chkScreenshot`/`imgScreenshot`, `chkLog`/`memLog`, `OKBtn`
/// ("Send Report") and `CancelBtn` ("Close"). A click on the picture opens it in the desktop's
/// viewer. "Send Report" and the link first show every field that will go (the screenshot by its file) and
/// sends only on "Send"; the log goes only with "Include Log", the picture only with "Include
/// Screenshot". A send that fails is shown in a message box.
class TExceptionReportDlg : public QDialog
{
    Q_OBJECT
public:
    /// Text is the error; ScreenshotFile the picture taken of the active window (empty: none).
    TExceptionReportDlg(const QString &Text, const QString &ScreenshotFile, QWidget *parent = nullptr);
    ~TExceptionReportDlg() override;

    /// The text the dialog shows for the error Text.
    static QString ShownMessage(const QString &Text);
    /// The fields as they would be sent now, in order.
    QList<QPair<QString, QString>> FieldsToSend() const;
    /// The page the report service answered with; empty before a send or after a failed one.
    const QString &Reply() const { return FReply; }
    /// Whether a known fix was found (the "keyword" field is then set).
    bool HasKeyword() const;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void Send();
    bool Post(const QList<QPair<QString, QString>> &Fields);

    QList<QPair<QString, QString>> FFields;
    QString FScreenshot;
    QString FReply;
    std::unique_ptr<Ui::TExceptionReportDlg> ui;
};

/// The whole error report: takes the screenshot, shows the dialog modally, then the service's
/// answer page when there is one.
void ShowExceptionReport(const QString &Text);

/// Shows Html in the "Web Browser" window modally.
void ShowHtml(const QString &Html, bool Maximized, QWidget *Parent = nullptr);
