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

namespace {

// A preview shows the start of a long value: the preview is kept for the whole session, and a
// large object in it would be held the whole run, in text at twice its size. Dates and short
// values, all that is looked for in a preview, are whole.
QString PreviewText(const dbc::Field &Field)
{
    constexpr qsizetype Shown = 4096;
    const QChar cut(0x2026);
    if (Field.value().typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = Field.asBytes();
        if (bytes.size() > Shown)
            return QString::fromLatin1(bytes.left(Shown)) + cut;
    }
    QString text = Field.asString();
    if (text.size() > Shown) {
        text.truncate(Shown);
        text += cut;
        text.squeeze();
    }
    return text;
}

} // namespace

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
            row.append(PreviewText(query.field(column)));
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
