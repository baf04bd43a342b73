// Questions about a database's structure.
#pragma once

#include "util/StringList.h"
#include "util/UObject.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace dbc {
class Connection;
class MetaData;
}
class TDBHelper;
class TTableInfo;

// Answers which tables and views exist, which columns a table has with their type texts,
// nullability, defaults, keys and indexes, and gives the standard statements over a table. Each
// side owns one, created by kind (TDBObjectFactory) and bound to the side's connection; nothing
// is cached, every answer reflects the database at the time of the call. Schema arguments are
// empty for databases without schemas. Lists and records returned belong to the caller.
class TDBDictionary : public TObject
{
public:
    TDBDictionary();
    ~TDBDictionary() override;

    // Index name="UNIQUE"/"NON_UNIQUE" into info->Uniques, index name=its columns into
    // info->IndexColumns.
    virtual void FillIndexes(const QString &schema, const QString &table, TTableInfo &info) const;
    // Primary keys and auto-increment columns; nothing in the base.
    virtual void FillConstraints(const QString &schema, const QString &table, TTableInfo &info) const;
    virtual QString NormalizeName(const QString &name) const;
    // The title of the connection (the name a logon is remembered under).
    virtual QString GetConnectionName() const = 0;
    virtual QStringList GetSchemas() const = 0;
    virtual QString GetDefaultSchema() const = 0;
    virtual QStringList GetTables(const QString &schema) const = 0;
    virtual QStringList GetViews(const QString &schema) const = 0;
    // Column=type text, with lengths, precision and scale where the type has them.
    virtual StringList GetFieldDBTypes(const QString &schema, const QString &table) const;
    // Columns, then indexes, then constraints of table.
    virtual std::unique_ptr<TTableInfo> GetTableInfo(const QString &schema, const QString &table) const;
    // The columns that alone identify a row.
    virtual QStringList GetUniqueIndexFields(const QString &schema, const QString &table) const;
    virtual QString GetDropTableSql(const QString &schema, const QString &table) const;

    // Binds the dictionary to connection (not owned) and creates the dialect helper of its
    // provider.
    void SetConnection(dbc::Connection *connection);
    dbc::Connection *GetConnection() const { return Connection; }
    TDBHelper *GetHelper() const { return Helper.get(); }
    QString GetProviderName() const;
    // False for the file databases ("access", "sqlite", "dbf"), true otherwise.
    bool SupportsSchemas() const;
    QString GetDatabaseName() const;
    QString GetSelectAllSql(const QString &schema, const QString &table) const;
    QString GetCountSql(const QString &schema, const QString &table) const;
    QString QualifiedName(const QString &schema, const QString &table) const;
    // The column names of table's result set; empty (or partial) when the table cannot be read.
    QStringList GetFieldNames(const QString &schema, const QString &table) const;
    bool CanCountRecords(const QString &sql) const;

protected:
    // The metadata answer of kind for one table, opened.
    std::unique_ptr<dbc::MetaData> OpenTableMetaData(const QString &kind, const QString &schema,
                                                     const QString &table) const;
    // Column=type text rows of "Columns" into info (FieldNames, FieldTypes, NotNulls, Uniques,
    // Defaults).
    void FillColumns(const QString &schema, const QString &table, TTableInfo &info) const;

private:
    dbc::Connection *Connection = nullptr;
    std::unique_ptr<TDBHelper> Helper;
};
