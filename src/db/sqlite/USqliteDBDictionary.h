// Structure of a SQLite database.
#pragma once

#include "db/UUniDBDictionary.h"

// Keys come from "PRAGMA table_info"; a key column counts as auto-increment when the table has
// an entry in sqlite_sequence, which SQLite makes for AUTOINCREMENT tables once they got a row.
class TSqliteDBDictionary : public TUniDBDictionary
{
public:
    // PrimaryKeys: column=its key ordinal (1, 2...); AutoIncrements: the key column=-1.
    void FillConstraints(const QString &schema, const QString &table, TTableInfo &info) const override;
    QStringList GetSchemas() const override;
    QString GetDefaultSchema() const override;
    // As the catalog lists them, without SQLite's own "sqlite_sequence".
    QStringList GetTables(const QString &schema) const override;
    // The primary-key columns.
    QStringList GetUniqueIndexFields(const QString &schema, const QString &table) const override;

private:
    // Column=key ordinal of every primary-key column, in table order.
    StringList PrimaryKeyColumns(const QString &table) const;
    bool HasSequence(const QString &table) const;
};
