#include "session/options/USourcePreview.h"

#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "platform/dbc/Field.h"
#include "platform/dbc/Query.h"
#include "util/Exception.h"

TDBObjectFactory *RequireFactory(TDBObjectFactory *Factory, const QString &Side)
{
    if (Factory == nullptr || Factory->GetConnection() == nullptr)
        throw Exception(QStringLiteral("No ") + Side + QStringLiteral(" database is connected."));
    return Factory;
}

void ReadDBPreview(TDBObjectFactory *Factory, const QString &Sql, int MaxRows, QStringList &Names,
                   QList<QStringList> &Rows)
{
    dbc::Query query(RequireFactory(Factory, QStringLiteral("source"))->GetConnection());
    query.setFetchRows(MaxRows);
    query.setQueryRecordCount(false);
    query.setSql(Sql);
    query.open();
    Names = query.fieldNames();
    while (!query.eof() && Rows.count() < MaxRows) {
        QStringList row;
        for (int column = 0; column < query.fieldCount(); ++column)
            row.append(query.field(column).asString());
        Rows.append(row);
        query.next();
    }
    query.close();
}

QString DescribeTableItem(TDBObjectFactory *Factory, const QString &Schema, const QString &Table)
{
    QString database;
    if (Factory != nullptr && Factory->GetDictionary() != nullptr)
        database = Factory->GetDictionary()->GetDatabaseName();
    QString table = Table.trimmed();
    if (!Schema.trimmed().isEmpty())
        table = Schema.trimmed() + QLatin1Char('.') + table;
    return QStringLiteral("DB: ") + database + QStringLiteral(", Table: ") + table;
}
