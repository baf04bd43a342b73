// SQL dialect of SQLite.
#pragma once

#include "db/UDBHelper.h"

// Brackets around names, "limit" for row limits, "INSERT OR REPLACE" for upserts.
class TSqliteDBHelper : public TDBHelper
{
public:
    QString QuoteName(const QString &name) const override;
    // SQLite replaces by primary key or unique constraint, so keyColumn does not enter the text.
    QString GetUpsertSql(const QString &schema, const QString &table, const QStringList &columns,
                         const QStringList &params, const QString &keyColumn) const override;
    bool UseStringToDateFunction() const override;
    // Appends " limit " + count without parsing sql (a trailing ";" stays before it).
    QString LimitSql(const QString &sql, int count) const override;
};
