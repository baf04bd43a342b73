// Helpers of the session options that work on a database side: reading a source statement's
// columns and first rows, requiring a connected side, describing a table item.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TDBObjectFactory;

// The column names of Sql's result and its first MaxRows rows as text, read on the side
// Factory. A missing side raises "No source database is connected."; errors of the statement
// pass to the caller.
void ReadDBPreview(TDBObjectFactory *Factory, const QString &Sql, int MaxRows, QStringList &Names,
                   QList<QStringList> &Rows);

// The side Factory, or an error when there is none: session options that read or write a
// database cannot work without it.
TDBObjectFactory *RequireFactory(TDBObjectFactory *Factory, const QString &Side);

// "DB: <database>, Table: [<schema>.]<table>" for a table on the side Factory (the database name
// is empty when the side has no dictionary).
QString DescribeTableItem(TDBObjectFactory *Factory, const QString &Schema, const QString &Table);
