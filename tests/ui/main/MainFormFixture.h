// What the main window tests share: both database sides as the program publishes them, sample
// databases, answering modal dialogs and catching what would go to the browser.
#pragma once

#include "db/UDBObjectFactory.h"

#include <QDialog>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class TMainForm;

// What a modal dialog showed before it was answered.
struct TSeenDialog
{
    bool Seen = false;
    QString ClassName;
    QString ObjectName;
    QString Title;
    QString Text;
};

// Answers the next modal dialog other than the one open now: Answer gets it (and must close it);
// without an answer the dialog is rejected. The result is filled in when the dialog appears.
std::shared_ptr<TSeenDialog> AnswerNextDialog(std::function<void(QDialog *)> Answer = {});
// Drops the answers still waiting, so none carries over into the next test.
void CancelPendingAnswers();

// Processes events until Done or TimeoutMs pass; Done's last answer.
bool WaitFor(const std::function<bool()> &Done, int TimeoutMs = 5000);

// Takes the URLs the program hands to the desktop instead of starting a browser or mail program.
class TUrlCatcher : public QObject
{
    Q_OBJECT

public:
    TUrlCatcher();
    ~TUrlCatcher() override;

    QList<QUrl> Urls;

public slots:
    void Open(const QUrl &url) { Urls.append(url); }
};

// A SQLite source side and an Access target side, published in the global store; no recent
// logons or sessions, the launcher switched on.
class MainFormTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A SQLite file built from Northwind's script; empty when the fixtures are absent.
    QString NorthwindFile();
    // A small SQLite file with one table "items" of three rows.
    QString SmallSqliteFile();
    // Connects both sides directly (no dialog): source to SqliteFile, target to a new Access file
    // AccessName in the scratch folder.
    void ConnectDirectly(const QString &SqliteFile, const QString &AccessName = QStringLiteral("target.mdb"));
    static void RunSqlite(const QString &File, const QString &Sql);

    QTemporaryDir dir;
    std::unique_ptr<TDBObjectFactory> source;
    std::unique_ptr<TDBObjectFactory> target;
};
