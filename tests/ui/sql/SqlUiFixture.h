// What the SQL window and create-table dialog tests share: a SQLite side and an Access side
// published in the global store, and answering modal dialogs.
#pragma once

#include "db/UDBObjectFactory.h"

#include <QDialog>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class SqlUiTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A SQLite file with table big(id integer primary key, name text, amount real) of rows rows,
    // connected as the source.
    QString ConnectNumberedSource(int rows);
    // A new Access file connected as the target.
    QString ConnectNewTarget();
    // A new Access file with table big(id, name, amount) as ConnectNumberedSource makes it,
    // connected as the target.
    QString ConnectNumberedTarget(int rows);
    static void RunSqlite(const QString &file, const QString &sql);
    // Runs a command line; its exit code, with its output in output.
    static int RunCommand(const QString &program, const QStringList &arguments, QString &output);

    QTemporaryDir dir;
    std::unique_ptr<TDBObjectFactory> source;
    std::unique_ptr<TDBObjectFactory> target;
};

// What a modal dialog showed.
struct TSeenDialog
{
    QString Title;
    QString Text;
    QString ClassName;
    bool Seen = false;
};

// Answers the next modal dialog other than the one active now, once it is on screen; a message
// box is answered with OK when answer is empty.
std::shared_ptr<TSeenDialog> AnswerNextDialog(std::function<void(QDialog *dialog)> answer = {});
// Processes events until done is true or timeoutMs has passed; whether done became true.
bool WaitFor(const std::function<bool()> &done, int timeoutMs = 20000);
