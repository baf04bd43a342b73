// The update notice: asks the maker's version service whether a newer version exists.
#pragma once

#include <QDialog>

#include <memory>

class QNetworkAccessManager;

namespace Ui {
class TNotifyUpdateDlg;
}

/// "Upgrade Notify" / "Check Update": `lblHeader`, `lblNotify`, the link `lblLink`, `chkNotShow`
/// ("Do not remind me again", stored in `NotNotifyUpdate` on every click) and `btnClose`.
///
/// The version request runs asynchronously: NotifyUpdate and CheckUpdate return at once, so
/// start-up never waits for the network. The automatic check's dialog comes up (window-modal)
/// only when a newer version is announced; the manual one at once (modal), filled when the answer
/// is in. A request that fails or gets no answer within ServiceTimeoutMs() is no newer version:
/// silent for the automatic check, the up-to-date texts for the manual one.
class TNotifyUpdateDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TNotifyUpdateDlg(QWidget *parent = nullptr);
    ~TNotifyUpdateDlg() override;

    /// The automatic check of start-up: at most once a day, never after "Do not remind me again".
    /// The dialog deletes itself; returns it while a check runs, none when no check was due.
    static TNotifyUpdateDlg *NotifyUpdate(QWidget *Parent);
    /// The manual check of Help > Check Update: shows the dialog modally at once and fills it when
    /// the answer is in; returns when it is closed.
    static void CheckUpdate(QWidget *Parent);

    /// The first two parts of the program's version ("0.1").
    static QString CurrentVersion();
    /// Whether Latest (the service's answer) names a version other than the current one.
    static bool IsNewer(const QString &Latest);

signals:
    /// The check has ended; Shown tells whether the dialog came up.
    void Finished(bool Shown);

private:
    void Check(bool Manual);
    void Answered(const QString &Latest, bool Manual);
    void SetTexts(const QString &Header, const QString &Notify, const QString &Link);

    std::unique_ptr<Ui::TNotifyUpdateDlg> ui;
    QNetworkAccessManager *FNetwork;
};
