/*
 * Supplies the main-window fixture's pieces: a URL catcher that, while alive, takes file, https
 * and mailto URLs through its Open slot, a setup that turns the launcher on after the base setup,
 * and a three-row SQLite sample.
 */
#include "MainFormFixture.h"

#include "app/UAppSettings.h"

#include <QDesktopServices>

TUrlCatcher::TUrlCatcher()
{
    for (const char *scheme : {"file", "https", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
}

TUrlCatcher::~TUrlCatcher()
{
    for (const char *scheme : {"file", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void MainFormTest::SetUp()
{
    DbSidesTest::SetUp();
    ShowLaunch = true;
}

QString MainFormTest::SmallSqliteFile()
{
    const QString file = dir.filePath(QStringLiteral("small.db"));
    RunSqlite(file, QStringLiteral("create table items (id integer primary key, name text);"
                                   "insert into items values (1, 'one'), (2, 'two'), (3, 'three');"));
    return file;
}
