/*
 * Answers one metadata kind for an Access database. It starts from the layer's empty answer for
 * the kind, reads the engine's rows for the canonical kind, and copies only the columns that
 * answer has, passing each value through layerValue. A table restriction naming an unknown or
 * system table returns the empty answer unread.
 */
#include "AccessMetaData.h"

#include "../MetaDataShape.h"
#include "AccessTypeMap.h"

#include <accessdb/Database.h>
#include <accessdb/Metadata.h>

namespace dbc {

RowSet AccessMetaData::answer(const QString &kind, const QString &tableRestriction)
{
    RowSet result = MetaDataShape::emptyAnswer(kind);
    const QString canonical = MetaDataShape::canonicalKind(kind);
    // "Tables" lists the saved queries only without a table; the caller filters its rows.
    const QString table = canonical == QLatin1String("Tables") ? QString() : tableRestriction;
    if (!table.isEmpty() && !isUserTable(table))
        return result;
    const auto rows = accessdb::metadata(m_database, canonical.toStdString(), table.toStdString());
    const auto &names = rows->columnNames();
    while (rows->next()) {
        QVector<QVariant> &row = result.addRow();
        for (size_t i = 0; i < names.size(); ++i) {
            const QString column = QString::fromStdString(names[i]);
            // Engine columns that the layer's shape lacks are dropped.
            if (result.columnIndex(column) >= 0)
                result.set(row, column, layerValue(column, AccessTypeMap::value(rows->values()[i])));
        }
        const int dataType = result.columnIndex(QStringLiteral("DATA_TYPE"));
        // Checked after the row is filled, so it overrides whatever NULLABLE the engine gave; it
        // compares the DATA_TYPE value as converted by AccessTypeMap.
        if (dataType >= 0 && row[dataType].toString() == QLatin1String("BIT"))
            result.set(row, QStringLiteral("NULLABLE"), 0);
    }
    return result;
}

bool AccessMetaData::isUserTable(const QString &name) const
{
    const accessdb::CatalogEntry *entry = m_database.findTable(name.toStdString());
    return entry && !entry->isSystem();
}

QVariant AccessMetaData::layerValue(const QString &column, const QVariant &engineValue) const
{
    if (column == QLatin1String("TABLE_CATALOG") || column == QLatin1String("INDEX_CATALOG"))
        return m_catalog;
    if (column == QLatin1String("TABLE_SCHEMA") || column == QLatin1String("INDEX_SCHEMA"))
        return QString();
    // Any code other than "D", including an empty or null one, reads as ASC.
    if (column == QLatin1String("SORT_ORDER"))
        return engineValue.toString() == QLatin1String("D") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    return engineValue;
}

} // namespace dbc
