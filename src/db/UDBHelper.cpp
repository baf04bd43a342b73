/*
 * Supplies the ANSI defaults of the dialect helper, which each kind overrides where its dialect
 * differs. QualifiedName and QuoteNameList both call the virtual QuoteName, so a kind that
 * overrides only QuoteName changes the quoting of every qualified name and column list.
 */
#include "db/UDBHelper.h"

#include "util/Exception.h"

QString TDBHelper::QuoteName(const QString &name) const
{
    return name;
}

QString TDBHelper::EscapeString(const QString &text) const
{
    QString escaped = text;
    // Example: O'Brien becomes O''Brien.
    return escaped.replace(QLatin1Char('\''), QLatin1String("''"));
}

bool TDBHelper::UseTransaction() const
{
    return true;
}

int TDBHelper::GetCommitCount() const
{
    return 1000;
}

QString TDBHelper::GetParamText(const QString &paramName, const QString &) const
{
    return QLatin1Char(':') + paramName;
}

QString TDBHelper::GetLobParamText(const QString &paramName, const QString &) const
{
    return QLatin1Char(':') + paramName;
}

QString TDBHelper::GetRawStringValue() const
{
    return QString();
}

QString TDBHelper::GetStringToDateFunction(dbc::FieldType) const
{
    // Raises only for a kind that says it needs a conversion function but gives none; other kinds
    // get an empty text.
    if (UseStringToDateFunction())
        throw Exception(QStringLiteral("Class: ") + ClassName() +
                        QStringLiteral(" Should implement GetStringToDateFunction"));
    return QString();
}

QString TDBHelper::GetTestSql() const
{
    return QString();
}

QString TDBHelper::LimitSql(const QString &sql, int) const
{
    return sql;
}

QString TDBHelper::GetBlobTypeName() const
{
    return QStringLiteral("BLOB");
}

QString TDBHelper::GetClobTypeName() const
{
    return QStringLiteral("CLOB");
}

bool TDBHelper::CanCountRecords(dbc::Connection *, const QString &) const
{
    return true;
}

QString TDBHelper::BracketName(const QString &name)
{
    // Example: "dbo" gives "[dbo]", while "[dbo]" and "a[b" are both returned unchanged.
    if (name.contains(QLatin1Char('[')))
        return name;
    return QLatin1Char('[') + name + QLatin1Char(']');
}

QString TDBHelper::QualifiedName(const QString &schema, const QString &table) const
{
    // A table name is used as it is: " lead" and "lead" are two tables.
    const QString quotedTable = QuoteName(table);
    // Only the schema is trimmed; a blank schema such as " " counts as none, so the result is the
    // quoted table name alone.
    const QString trimmedSchema = schema.trimmed();
    if (trimmedSchema.isEmpty())
        return quotedTable;
    return QuoteName(trimmedSchema) + QLatin1Char('.') + quotedTable;
}

QString TDBHelper::QuoteNameList(const QStringList &names) const
{
    QStringList quoted;
    quoted.reserve(names.size());
    for (const QString &name : names)
        quoted.append(QuoteName(name));
    return quoted.join(QLatin1Char(','));
}
