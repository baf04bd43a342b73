// What the SQL window and create-table dialog tests share beyond the logged-on sides: numbered
// sample tables on either side, and running the tools that read the files back.
#pragma once

#include "DbSidesTest.h"
#include "WindowTestHelpers.h"

#include <QString>
#include <QStringList>

class SqlUiTest : public DbSidesTest
{
protected:
    // A SQLite file with table big (see NumberedFile) of rows rows, connected as the source.
    QString ConnectNumberedSource(int rows);
    // A new Access file connected as the target.
    QString ConnectNewTarget();
    // A new Access file with table big(id, name, amount) filled as NumberedFile fills it,
    // connected as the target.
    QString ConnectNumberedTarget(int rows);
    // Runs a command line; its exit code, with its output in output.
    static int RunCommand(const QString &program, const QStringList &arguments, QString &output);
};
