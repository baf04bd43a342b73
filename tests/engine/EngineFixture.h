// A source and a destination SQLite database in a temporary folder, and the engine pieces that
// convert between them without a session.
#pragma once

#include "db/UTableStruct.h"
#include "db/access/UAccessDBClassInit.h"
#include "db/access/UAccessDateFormatParser.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "db/sqlite/USqliteDateFormatParser.h"
#include "session/URttiUtil.h"
#include "engine/UConvertItem.h"
#include "engine/UDataWriter.h"
#include "engine/UDBConvertObjectFactory.h"
#include "engine/UGridDataConverter.h"
#include "engine/USqliteWriter.h"
#include "engine/UUniDBReader.h"
#include "platform/dbc/Connection.h"
#include "platform/dbc/Query.h"
#include "platform/dbc/Script.h"
#include "util/Exception.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// A convert item whose reader and writer are set by the test instead of built from options.
class TestConvertItem : public TConvertItem
{
public:
    // These pointers are not owned. The test keeps the reader and writer alive and sets both
    // before Execute.
    TDataReader *Reader = nullptr;
    TDataWriter *Writer = nullptr;

    // Prepare hands the preset reader and writer to the item, in place of building them from
    // options.
    void Prepare() override
    {
        SetReader(Reader);
        SetWriter(Writer);
    }
};

class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registration runs on every SetUp. The Access classes are needed because WriterTest runs
        // TAccessWriter against SQLite.
        RegisterSqliteDBClasses();
        RegisterAccessDBClasses();
        TRttiUtil::RegisterClass<TSqliteDateFormatParser>();
        TRttiUtil::RegisterClass<TAccessDateFormatParser>();
        // If the temporary folder is not valid, the assertion returns from SetUp before any
        // database is opened.
        ASSERT_TRUE(dir.isValid());
        source = Open(QStringLiteral("source.db"));
        dest = Open(QStringLiteral("dest.db"));
    }

    std::unique_ptr<dbc::Connection> Open(const QString &name)
    {
        // ForceCreateDatabase is set to "True" so that connect can create source.db or dest.db in
        // the empty temporary folder.
        auto connection = std::make_unique<dbc::Connection>(QStringLiteral("SQLite"));
        connection->setDatabase(dir.filePath(name));
        connection->specificOptions().setValue(QStringLiteral("ForceCreateDatabase"), QStringLiteral("True"));
        connection->connect();
        return connection;
    }

    static void Run(dbc::Connection &connection, const QString &sql)
    {
        // The tests pass this helper several statements separated by semicolons in one text, for
        // both table creation and inserts.
        dbc::Script script(&connection);
        script.setSql(sql);
        script.execute();
    }

    // Every row of a statement, each value as text ("<null>" for NULL).
    static QList<QStringList> Rows(dbc::Connection &connection, const QString &sql)
    {
        dbc::Query query(&connection);
        query.setSql(sql);
        query.execute();
        QList<QStringList> rows;
        // The loop reads until eof. A query that is not active yields an empty list.
        while (query.active() && !query.eof()) {
            QStringList row;
            for (int i = 0; i < query.fieldCount(); ++i)
                row.append(query.field(i).isNull() ? QStringLiteral("<null>") : query.field(i).asString());
            rows.append(row);
            query.next();
        }
        return rows;
    }

    std::unique_ptr<TUniDBReader> TableReader(const QString &table, const QString &columns = QStringLiteral("*"))
    {
        auto reader = std::make_unique<TUniDBReader>();
        reader->SetConnection(source.get());
        reader->TableName = table;
        // The table name is double-quoted and columns are inserted as given. The default "*" reads
        // every column in table order.
        reader->Sql = QStringLiteral("select ") + columns + QStringLiteral(" from \"") + table + QStringLiteral("\"");
        return reader;
    }

    // A destination structure of table with the given columns and field types.
    std::unique_ptr<TTableStruct> DestStruct(const QString &table, const QList<QPair<QString, dbc::FieldType>> &columns,
                                             const QString &mode, const QString &key = QString())
    {
        auto structure = std::make_unique<TTableStruct>();
        structure->SetDBType(QStringLiteral("Sqlite"));
        structure->TableName = table;
        QStringList names;
        for (const auto &column : columns) {
            names.append(column.first);
            // FieldTypes is keyed by column name. SetFields and AllFieldNames get the same list in
            // the given order, and the writers' SetValue indexes follow that order.
            structure->FieldTypes.insert(column.first, column.second);
        }
        structure->SetFields(names);
        structure->AllFieldNames = names;
        structure->ImportMode = mode;
        // The key is empty by default. WriterTest passes "id" for its Update and Upsert runs.
        structure->KeyField = key;
        return structure;
    }

    std::unique_ptr<TSqliteWriter> Writer(TTableStruct *structure)
    {
        auto writer = std::make_unique<TSqliteWriter>();
        writer->SetConnection(dest.get());
        writer->SetTableStruct(structure);
        return writer;
    }

    // QTemporaryDir deletes the folder and both database files when the fixture is destroyed. It
    // is declared before the connections, so the connections are destroyed first.
    QTemporaryDir dir;
    std::unique_ptr<dbc::Connection> source;
    std::unique_ptr<dbc::Connection> dest;
};
