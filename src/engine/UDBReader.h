// The reader of a database table or query.
#pragma once

#include "engine/UDataReader.h"

#include <QStringList>

/// What every database reader shares: the statement it runs, what it reads (a table or a query)
/// and the column names of its result.
class TDBReader : public TDataReader
{
public:
    /// "Table" or "Query".
    QString SourceKind = QStringLiteral("Table");
    QString Sql;
    QString SchemaName;
    QString TableName;

    int GetTotalRows() const override { return FTotalRows; }
    int GetFieldCount() const override { return FFieldNames.count(); }
    /// "From Table: [schema.]table" for a table, "From Query: " + the statement otherwise.
    QString GetSourceDesc() const override;
    /// The documents folder + "/Quillmoor/" + `SafeFileStem` of the table name + "_bad.csv"; the
    /// folder is created when missing.
    QString GetBadFileName() const override;
    virtual void SetFetchRows(int Rows) { FFetchRows = Rows; }
    virtual int GetFetchRows() const { return FFetchRows; }

    /// The folder that takes bad files when no other place is writable, created when missing.
    static QString GetBadFileFolder();
    /// The lower-cased Name as a file name of that folder: separators, dots, control characters
    /// and characters Windows refuses become "_".
    static QString SafeFileStem(const QString &Name);

protected:
    int FTotalRows = 0;
    int FFetchRows = 50;
    QStringList FFieldNames;
};
