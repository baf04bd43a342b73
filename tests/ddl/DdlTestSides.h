// Database sides on new files for the table-creation tests: a SQLite file and an Access file
// made by the accessdb engine, both reached through the component layer as the program does.
#pragma once

#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/UUniSqlExecutor.h"
#include "db/access/UAccessCreator.h"
#include "platform/dbc/Connection.h"
#include "platform/dbc/Query.h"
#include "util/StringList.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace ddltest {

// A SQLite side over a file created on connecting.
inline std::unique_ptr<TDBObjectFactory> SqliteSide(const QString &path)
{
    auto factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
    dbc::Connection &connection = *factory->GetConnection();
    connection.setDatabase(path);
    connection.specificOptions().setValue(QStringLiteral("ForceCreateDatabase"), QStringLiteral("True"));
    connection.connect();
    return factory;
}

// An Access side over a new, empty file (.accdb or .mdb by its extension).
inline std::unique_ptr<TDBObjectFactory> AccessSide(const QString &path)
{
    TAccessCreator creator;
    creator.FileName = path;
    creator.CreateDatabase();
    auto factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
    EXPECT_TRUE(factory->GetLogon()->LogonFromParams(StringList({QStringLiteral("access_database=") + path})));
    return factory;
}

// Runs one statement on the side's connection; the rows it changed.
inline qint64 Execute(TDBObjectFactory &side, const QString &sql)
{
    dbc::Query query(side.GetConnection());
    query.setSql(sql);
    query.execute();
    return query.rowsAffected();
}

// Every row of a select, each value as the component layer gives it as text ("Null" for NULL),
// fields joined by "|".
inline QStringList Rows(TDBObjectFactory &side, const QString &sql)
{
    dbc::Query query(side.GetConnection());
    query.setSql(sql);
    query.open();
    QStringList rows;
    for (; !query.eof(); query.next()) {
        QStringList fields;
        for (int i = 0; i < query.fieldCount(); ++i)
            fields << (query.field(i).isNull() ? QStringLiteral("Null") : query.field(i).asString());
        rows << fields.join(u'|');
    }
    return rows;
}

} // namespace ddltest
