/*
 * Fills Access primary keys and reports Access as having no schemas: an empty schema list and an
 * empty default schema. FieldNames must be filled before FillConstraints runs, because an "id"
 * column found there ends the search without reading the catalog.
 */
#include "db/access/UAccessDBDictionary.h"

#include "db/UTableInfo.h"
#include "log/ULog.h"
#include "platform/dbc/MetaData.h"

#include <limits>

void TAccessDBDictionary::FillConstraints(const QString &schema, const QString &table,
                                          TTableInfo &info) const
{
    const QString prefix = QStringLiteral("TAccessDBDictionary.GetConstraints: ");
    TLog::Global()->Debug(prefix + schema + QLatin1Char('.') + table);
    const int id = info.FieldNames.indexOf(QStringLiteral("id"));
    if (id >= 0) {
        info.PrimaryKeys.setValue(info.FieldNames.at(id), QStringLiteral("-1"));
        TLog::Global()->Debug(prefix + QStringLiteral("guess pk is id column."));
        return;
    }
    const auto columns = OpenTableMetaData(QStringLiteral("SpecialColumns"), schema, table);
    // Starting at the int maximum lets the first row always set a key. A later row marks its
    // column only when its position is lower than every position seen before; an empty answer
    // leaves PrimaryKeys untouched.
    int lowest = std::numeric_limits<int>::max();
    for (; !columns->eof(); columns->next()) {
        // The position arrives as a large integer and is narrowed to int.
        const int position = int(columns->fieldByName(QStringLiteral("COLUMN_POSITION")).asLargeInt());
        if (position < lowest) {
            lowest = position;
            info.PrimaryKeys.setValue(columns->fieldByName(QStringLiteral("COLUMN_NAME")).asString(),
                                      QStringLiteral("-1"));
        }
    }
}

QStringList TAccessDBDictionary::GetSchemas() const
{
    return QStringList();
}

QString TAccessDBDictionary::GetDefaultSchema() const
{
    return QString();
}
