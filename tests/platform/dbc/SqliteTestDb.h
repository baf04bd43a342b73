// A SQLite database in a temporary folder, connected through the component layer.
#pragma once

#include "QtPrinters.h"
#include "platform/dbc/Connection.h"
#include "platform/dbc/Query.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class SqliteTestDb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("test.db"));
        connection.setDatabase(path);
        connection.specificOptions().setValue(QStringLiteral("ForceCreateDatabase"), QStringLiteral("True"));
        connection.connect();
    }

    /// Runs one statement that returns no rows.
    void exec(const QString &sql)
    {
        dbc::Query q(&connection);
        q.setSql(sql);
        q.execute();
    }

    /// The first column of every row of `sql`, as text ("<null>" for NULL).
    QStringList column(const QString &sql)
    {
        dbc::Query q(&connection);
        q.setSql(sql);
        q.open();
        QStringList values;
        for (; !q.eof(); q.next())
            values.append(q.field(0).isNull() ? QStringLiteral("<null>") : q.field(0).asString());
        return values;
    }

    QTemporaryDir dir;
    QString path;
    dbc::Connection connection{QStringLiteral("SQLite")};
};
