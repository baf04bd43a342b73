// What the database window tests share: both sides as the program publishes them, sample
// databases, and answering modal dialogs.
#pragma once

#include "app/UDBConvertApp.h"
#include "db/UDBObjectFactory.h"

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A SQLite source side and an Access target side, published in the global store, with an empty
// recent-logon list.
class DbUiTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A SQLite file built from Northwind's script; empty when the fixtures are absent.
    QString NorthwindFile();
    // A SQLite file with table big(id integer primary key, name text, amount real) of rows rows.
    QString NumberedFile(const QString &name, int rows);
    // Connects the source side to file.
    void ConnectSource(const QString &file);
    // Runs sql on file with the SQLite library.
    static void RunSqlite(const QString &file, const QString &sql);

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

// Answers the next modal dialog (other than the one active now) once it is on screen: answer gets it and closes it (a message box
// is answered with its button of role "button" when answer is empty). Returns what was seen,
// filled in when the dialog appears.
std::shared_ptr<TSeenDialog> AnswerNextDialog(std::function<void(QDialog *dialog)> answer);
// Presses button on the next message box.
std::shared_ptr<TSeenDialog> AnswerNextMessageBox(QMessageBox::StandardButton button = QMessageBox::Ok);
// Every control of window that a person operates and that has no accessible name.
QStringList ControlsWithoutAccessibleName(QWidget *window);
