// What the main window tests share beyond the logged-on sides: the launcher switched on, a small
// sample database, and catching what would go to the browser.
#pragma once

#include "DbSidesTest.h"
#include "WindowTestHelpers.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class TMainForm;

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

// Both sides published as DbSidesTest makes them, with the launcher switched on.
class MainFormTest : public DbSidesTest
{
protected:
    void SetUp() override;

    // A small SQLite file with one table "items" of three rows.
    QString SmallSqliteFile();
};
