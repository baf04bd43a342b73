#include "AccessMetaData.h"

#include "../MetaDataShape.h"
#include "AccessTypeMap.h"

#include <accessdb/Database.h>

#include <algorithm>

namespace dbc {

namespace {

QStringList sortedNames(const std::vector<std::string> &names)
{
    QStringList result;
    for (const std::string &n : names)
        result.append(QString::fromStdString(n));
    std::sort(result.begin(), result.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return result;
}

QString columnName(const accessdb::TableDef &table, std::uint16_t number)
{
    const accessdb::Column *column = table.columnByNumber(number);
    return column ? QString::fromStdString(column->name) : QString();
}

} // namespace

RowSet AccessMetaData::answer(const QString &kind, const QString &tableRestriction)
{
    RowSet result = MetaDataShape::emptyAnswer(kind);
    const QString canonical = MetaDataShape::canonicalKind(kind);
    if (canonical == QLatin1String("Tables")) {
        addTables(result);
        return result;
    }
    for (const QString &name : tableNames(tableRestriction)) {
        const auto table = m_database.tableDef(name.toStdString());
        if (canonical == QLatin1String("Columns"))
            addColumns(result, *table);
        else if (canonical == QLatin1String("Indexes"))
            addIndexes(result, *table, false);
        else if (canonical == QLatin1String("IndexColumns"))
            addIndexes(result, *table, true);
        else
            addSpecialColumns(result, *table);
    }
    return result;
}

QStringList AccessMetaData::tableNames(const QString &restriction) const
{
    if (restriction.isEmpty())
        return sortedNames(m_database.tableNames());
    const accessdb::CatalogEntry *entry = m_database.findTable(restriction.toStdString());
    if (!entry || entry->isSystem())
        return {};
    return {QString::fromStdString(entry->name)};
}

QVector<QVariant> &AccessMetaData::addTableRow(RowSet &answer, const QString &table) const
{
    QVector<QVariant> &row = answer.addRow();
    answer.set(row, QStringLiteral("TABLE_CATALOG"), m_catalog);
    answer.set(row, QStringLiteral("TABLE_SCHEMA"), QString());
    answer.set(row, QStringLiteral("TABLE_NAME"), table);
    return row;
}

void AccessMetaData::addTables(RowSet &answer) const
{
    QList<QPair<QString, QString>> entries;
    for (const QString &name : sortedNames(m_database.tableNames()))
        entries.append({name, QStringLiteral("TABLE")});
    for (const QString &name : sortedNames(m_database.queryNames()))
        entries.append({name, QStringLiteral("VIEW")});
    std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto &entry : entries) {
        QVector<QVariant> &row = addTableRow(answer, entry.first);
        answer.set(row, QStringLiteral("TABLE_TYPE"), entry.second);
    }
}

void AccessMetaData::addColumns(RowSet &answer, const accessdb::TableDef &table) const
{
    const bool unicodeText = m_database.format().version != accessdb::FileVersion::Jet3;
    const QString tableName = QString::fromStdString(table.name);
    int position = 0;
    for (const accessdb::Column &c : table.columns) {
        QVector<QVariant> &row = addTableRow(answer, tableName);
        const bool decimal = c.type() == accessdb::ColumnType::Decimal;
        int length = 0;
        if (c.type() == accessdb::ColumnType::Text)
            length = c.textLength(unicodeText);
        else if (c.type() == accessdb::ColumnType::Binary)
            length = c.length;
        answer.set(row, QStringLiteral("COLUMN_NAME"), QString::fromStdString(c.name));
        answer.set(row, QStringLiteral("POSITION"), ++position);
        answer.set(row, QStringLiteral("DATA_TYPE"), AccessTypeMap::sqlTypeName(c));
        answer.set(row, QStringLiteral("DATA_LENGTH"), length);
        answer.set(row, QStringLiteral("DATA_PRECISION"), decimal ? c.precision : 0);
        answer.set(row, QStringLiteral("DATA_SCALE"), decimal ? c.scale : 0);
        // A Yes/No value is the row's null-mask bit itself, so such a column never holds NULL.
        const bool nullable = c.isNullable() && c.type() != accessdb::ColumnType::Boolean;
        answer.set(row, QStringLiteral("NULLABLE"), nullable ? 1 : 0);
    }
}

void AccessMetaData::addIndexes(RowSet &answer, const accessdb::TableDef &table, bool withColumns) const
{
    const QString tableName = QString::fromStdString(table.name);
    std::vector<const accessdb::Index *> indexes;
    for (const accessdb::Index &index : table.indexes)
        indexes.push_back(&index);
    std::sort(indexes.begin(), indexes.end(), [](const accessdb::Index *a, const accessdb::Index *b) {
        return QString::fromStdString(a->name).compare(QString::fromStdString(b->name), Qt::CaseInsensitive) < 0;
    });
    for (const accessdb::Index *index : indexes) {
        const accessdb::RealIndex *real = table.realIndexOf(*index);
        const QString indexName = QString::fromStdString(index->name);
        auto addIndexRow = [&]() -> QVector<QVariant> & {
            QVector<QVariant> &row = addTableRow(answer, tableName);
            answer.set(row, QStringLiteral("INDEX_CATALOG"), m_catalog);
            answer.set(row, QStringLiteral("INDEX_SCHEMA"), QString());
            answer.set(row, QStringLiteral("INDEX_NAME"), indexName);
            return row;
        };
        if (!withColumns) {
            answer.set(addIndexRow(), QStringLiteral("UNIQUE"), real && real->isUnique());
            continue;
        }
        if (!real)
            continue;
        int position = 0;
        for (const accessdb::IndexColumn &column : real->columns) {
            QVector<QVariant> &row = addIndexRow();
            answer.set(row, QStringLiteral("COLUMN_NAME"), columnName(table, column.columnNumber));
            answer.set(row, QStringLiteral("COLUMN_POSITION"), ++position);
            answer.set(row, QStringLiteral("SORT_ORDER"), column.ascending ? QStringLiteral("ASC") : QStringLiteral("DESC"));
        }
    }
}

void AccessMetaData::addSpecialColumns(RowSet &answer, const accessdb::TableDef &table) const
{
    const QString tableName = QString::fromStdString(table.name);
    for (const accessdb::Index &index : table.indexes) {
        const accessdb::RealIndex *real = table.realIndexOf(index);
        if (!index.isPrimaryKey() || !real)
            continue;
        int position = 0;
        for (const accessdb::IndexColumn &column : real->columns) {
            QVector<QVariant> &row = addTableRow(answer, tableName);
            answer.set(row, QStringLiteral("COLUMN_NAME"), columnName(table, column.columnNumber));
            answer.set(row, QStringLiteral("COLUMN_POSITION"), ++position);
        }
    }
}

} // namespace dbc
