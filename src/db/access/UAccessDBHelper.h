// SQL dialect of Microsoft Access.
#pragma once

#include "db/UDBHelper.h"

// Brackets around names, "select top n" for row limits, Access's names for large-object types.
class TAccessDBHelper : public TDBHelper
{
public:
    QString QuoteName(const QString &name) const override;
    // Access has no upsert statement; the writers never ask for one, so asking is an error.
    QString GetUpsertSql(const QString &schema, const QString &table, const QStringList &columns,
                         const QStringList &params, const QString &keyColumn) const override;
    bool UseStringToDateFunction() const override;
    // "select top " + count followed by what comes after the first lower-case "select" of sql
    // (meant for the program's own "select * from ..." statements).
    QString LimitSql(const QString &sql, int count) const override;
    QString GetBlobTypeName() const override;
    QString GetClobTypeName() const override;
};
