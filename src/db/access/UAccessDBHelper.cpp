/*
 * Answers the Access dialect's questions: names in brackets, no upsert and no string-to-date
 * function, row limits made by rewriting the statement's head, and Access's own large-object type
 * names.
 */
#include "db/access/UAccessDBHelper.h"

#include "util/Exception.h"

QString TAccessDBHelper::QuoteName(const QString &name) const
{
    return BracketName(name);
}

QString TAccessDBHelper::GetUpsertSql(const QString &, const QString &, const QStringList &,
                                      const QStringList &, const QString &) const
{
    throw Exception(QStringLiteral("TAccessDBHelper.GetUpsertSql: Access has no upsert statement"));
}

bool TAccessDBHelper::UseStringToDateFunction() const
{
    return false;
}

QString TAccessDBHelper::LimitSql(const QString &sql, int count) const
{
    const QString head = QStringLiteral("select top ") + QString::number(count);
    // LimitSql("select * from t", 5) finds "select" at 0, skips its 6 letters and returns "select
    // top 5 * from t". Text before the first "select" is dropped, and a statement without a
    // lower-case "select" becomes just "select top 5".
    const qsizetype at = sql.indexOf(QLatin1String("select"), 0, Qt::CaseSensitive);
    if (at < 0)
        return head;
    return head + sql.mid(at + 6);
}

QString TAccessDBHelper::GetBlobTypeName() const
{
    return QStringLiteral("OLE Object");
}

QString TAccessDBHelper::GetClobTypeName() const
{
    return QStringLiteral("Memo");
}
