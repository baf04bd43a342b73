/*
 * Builds SQLite SQL texts: names in brackets, upserts as INSERT OR REPLACE, and row limits through
 * an appended limit clause. Dates are not wrapped in a string-to-date function.
 */
#include "db/sqlite/USqliteDBHelper.h"

QString TSqliteDBHelper::QuoteName(const QString &name) const
{
    return BracketName(name);
}

QString TSqliteDBHelper::GetUpsertSql(const QString &schema, const QString &table,
                                      const QStringList &columns, const QStringList &params,
                                      const QString &) const
{
    QStringList names;
    QStringList values;
    for (int i = 0; i < columns.size(); ++i) {
        names.append(QuoteName(columns.at(i)));
        // value() yields an empty string when params is shorter than columns. Columns a, b with
        // params :a, :b give "([a],[b])" and then "VALUES (:a,:b)".
        values.append(params.value(i));
    }
    return QStringLiteral("INSERT OR REPLACE INTO ") + QualifiedName(schema, table) +
           QStringLiteral(" (") + names.join(QLatin1Char(',')) + QStringLiteral(")\r\n") +
           QStringLiteral("VALUES (") + values.join(QLatin1Char(',')) + QLatin1Char(')');
}

bool TSqliteDBHelper::UseStringToDateFunction() const
{
    return false;
}

QString TSqliteDBHelper::LimitSql(const QString &sql, int count) const
{
    return sql + QStringLiteral(" limit ") + QString::number(count);
}
