// SQL dialect facts of one database kind.
#pragma once

#include "platform/dbc/FieldType.h"
#include "util/UObject.h"

#include <QString>
#include <QStringList>

namespace dbc {
class Connection;
}

// Stateless dialect helper: name quoting, string escaping, row limits, upsert text and the type
// names of large objects. The base describes a plain ANSI database; each kind derives its own
// helper ("T" + kind + "DBHelper") and the factory creates it by name.
class TDBHelper : public TObject
{
public:
    // A name as it must appear in SQL text; the base leaves it unchanged.
    virtual QString QuoteName(const QString &name) const;
    // A text made safe for a single-quoted SQL literal (every "'" doubled).
    virtual QString EscapeString(const QString &text) const;
    virtual bool UseTransaction() const;
    // Rows written between two commits.
    virtual int GetCommitCount() const;
    // Statement that inserts one row or replaces the row with the same key. params holds the
    // parameter text of each column, in the order of columns.
    virtual QString GetUpsertSql(const QString &schema, const QString &table,
                                 const QStringList &columns, const QStringList &params,
                                 const QString &keyColumn) const = 0;
    // Placeholder text of a named parameter, for ordinary and for large-object values.
    virtual QString GetParamText(const QString &paramName, const QString &format) const;
    virtual QString GetLobParamText(const QString &paramName, const QString &format) const;
    virtual QString GetRawStringValue() const;
    // Whether date texts must be wrapped in a conversion function of the database.
    virtual bool UseStringToDateFunction() const = 0;
    // Name of that conversion function; kinds that answer true above must override it.
    virtual QString GetStringToDateFunction(dbc::FieldType fieldType) const;
    // A statement that proves a connection alive; empty when the connected state suffices.
    virtual QString GetTestSql() const;
    // sql restricted to its first count rows.
    virtual QString LimitSql(const QString &sql, int count) const;
    virtual QString GetBlobTypeName() const;
    virtual QString GetClobTypeName() const;
    // Whether a record count may be asked for the result of sql.
    virtual bool CanCountRecords(dbc::Connection *connection, const QString &sql) const;

    // The table name quoted, preceded by the quoted schema and "." when a schema is given.
    QString QualifiedName(const QString &schema, const QString &table) const;
    // The quoted names joined by "," without blanks.
    QString QuoteNameList(const QStringList &names) const;

protected:
    // "[" + name + "]" unless the name already holds a "[" (then it is taken as quoted). A "]"
    // inside a name is not doubled: the names this program meets never need it, and stored
    // sessions carry SQL built this way.
    static QString BracketName(const QString &name);
};
