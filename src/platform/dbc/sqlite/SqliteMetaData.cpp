#include "SqliteMetaData.h"

#include "../MetaDataShape.h"
#include "SqliteSession.h"
#include "util/StringList.h"

#include <QRegularExpression>

namespace dbc {

namespace {

// The numbers in the parentheses of a declared type: "varchar(50)" gives 50, "decimal(10,2)"
// gives 10 and 2.
QList<int> declaredSizes(const QString &declared)
{
    QList<int> sizes;
    const int open = declared.indexOf(u'(');
    if (open < 0)
        return sizes;
    static const QRegularExpression numbers(QStringLiteral("\\d+"));
    for (auto it = numbers.globalMatch(declared.mid(open)); it.hasNext();)
        sizes.append(it.next().captured().toInt());
    return sizes;
}

} // namespace

RowSet SqliteMetaData::answer(const QString &kind, const StringList &restrictions)
{
    RowSet result = MetaDataShape::emptyAnswer(kind);
    const QString canonical = MetaDataShape::canonicalKind(kind);
    if (canonical == QLatin1String("Tables")) {
        addTables(result);
        return result;
    }
    const QString tableRestriction = restrictions.value(QStringLiteral("TABLE_NAME"));
    const bool columns = canonical == QLatin1String("Columns");
    for (const QString &table : tableNames(tableRestriction, columns)) {
        if (columns)
            addColumns(result, table);
        else if (canonical == QLatin1String("Indexes"))
            addIndexes(result, table);
        else if (canonical == QLatin1String("IndexColumns"))
            addIndexColumns(result, table, restrictions.value(QStringLiteral("INDEX_NAME")));
        else
            addSpecialColumns(result, table);
    }
    return result;
}

QStringList SqliteMetaData::tableNames(const QString &restriction, bool withViews)
{
    const QString types = withViews ? QStringLiteral("('table','view')") : QStringLiteral("('table')");
    QString sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type IN %1").arg(types);
    QVariantList values;
    if (!restriction.isEmpty()) {
        sql += QStringLiteral(" AND name = ? COLLATE NOCASE");
        values.append(restriction);
    }
    sql += QStringLiteral(" ORDER BY name COLLATE NOCASE");
    QStringList names;
    for (const QVariantList &row : m_session.select(sql, values))
        names.append(row.at(0).toString());
    return names;
}

QVector<QVariant> &SqliteMetaData::addTableRow(RowSet &answer, const QString &table)
{
    QVector<QVariant> &row = answer.addRow();
    answer.set(row, QStringLiteral("TABLE_CATALOG"), m_catalog);
    answer.set(row, QStringLiteral("TABLE_SCHEMA"), QString());
    answer.set(row, QStringLiteral("TABLE_NAME"), table);
    return row;
}

void SqliteMetaData::addTables(RowSet &answer)
{
    const auto rows = m_session.select(QStringLiteral(
        "SELECT name, type FROM sqlite_master WHERE type IN ('table','view') ORDER BY name COLLATE NOCASE"));
    for (const QVariantList &r : rows) {
        QVector<QVariant> &row = addTableRow(answer, r.at(0).toString());
        answer.set(row, QStringLiteral("TABLE_TYPE"), r.at(1).toString().toUpper());
    }
}

void SqliteMetaData::addColumns(RowSet &answer, const QString &table)
{
    const auto rows = m_session.select(
        QStringLiteral("SELECT cid, name, type, \"notnull\", dflt_value FROM pragma_table_info(?) ORDER BY cid"),
        {table});
    for (const QVariantList &r : rows) {
        const QString declared = r.at(2).toString();
        const QList<int> sizes = declaredSizes(declared);
        QVector<QVariant> &row = addTableRow(answer, table);
        answer.set(row, QStringLiteral("COLUMN_NAME"), r.at(1).toString());
        answer.set(row, QStringLiteral("POSITION"), r.at(0).toLongLong() + 1);
        // The declared type as written: the type maps downstream read the parentheses from it.
        answer.set(row, QStringLiteral("DATA_TYPE"), declared);
        answer.set(row, QStringLiteral("DATA_LENGTH"), sizes.size() == 1 ? sizes.at(0) : 0);
        answer.set(row, QStringLiteral("DATA_PRECISION"), sizes.value(0, 0));
        answer.set(row, QStringLiteral("DATA_SCALE"), sizes.value(1, 0));
        answer.set(row, QStringLiteral("NULLABLE"), r.at(3).toLongLong() ? 0 : 1);
        answer.set(row, QStringLiteral("DEFAULT_VALUE"), r.at(4));
    }
}

void SqliteMetaData::addIndexes(RowSet &answer, const QString &table)
{
    const auto rows = m_session.select(
        QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?) ORDER BY name COLLATE NOCASE"), {table});
    for (const QVariantList &r : rows) {
        QVector<QVariant> &row = addTableRow(answer, table);
        answer.set(row, QStringLiteral("INDEX_CATALOG"), m_catalog);
        answer.set(row, QStringLiteral("INDEX_SCHEMA"), QString());
        answer.set(row, QStringLiteral("INDEX_NAME"), r.at(0).toString());
        answer.set(row, QStringLiteral("UNIQUE"), r.at(1).toLongLong() != 0);
    }
}

void SqliteMetaData::addIndexColumns(RowSet &answer, const QString &table, const QString &indexRestriction)
{
    const auto indexes = m_session.select(
        QStringLiteral("SELECT name FROM pragma_index_list(?) ORDER BY name COLLATE NOCASE"), {table});
    for (const QVariantList &index : indexes) {
        const QString indexName = index.at(0).toString();
        if (!indexRestriction.isEmpty() && indexName.compare(indexRestriction, Qt::CaseInsensitive) != 0)
            continue;
        const auto columns = m_session.select(
            QStringLiteral("SELECT seqno, name, \"desc\" FROM pragma_index_xinfo(?) "
                           "WHERE key = 1 AND name IS NOT NULL ORDER BY seqno"),
            {indexName});
        for (const QVariantList &c : columns) {
            QVector<QVariant> &row = addTableRow(answer, table);
            answer.set(row, QStringLiteral("INDEX_CATALOG"), m_catalog);
            answer.set(row, QStringLiteral("INDEX_SCHEMA"), QString());
            answer.set(row, QStringLiteral("INDEX_NAME"), indexName);
            answer.set(row, QStringLiteral("COLUMN_NAME"), c.at(1).toString());
            answer.set(row, QStringLiteral("COLUMN_POSITION"), c.at(0).toLongLong() + 1);
            answer.set(row, QStringLiteral("SORT_ORDER"),
                       c.at(2).toLongLong() ? QStringLiteral("DESC") : QStringLiteral("ASC"));
        }
    }
}

void SqliteMetaData::addSpecialColumns(RowSet &answer, const QString &table)
{
    const auto rows = m_session.select(
        QStringLiteral("SELECT name, pk FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"), {table});
    for (const QVariantList &r : rows) {
        QVector<QVariant> &row = addTableRow(answer, table);
        answer.set(row, QStringLiteral("COLUMN_NAME"), r.at(0).toString());
        answer.set(row, QStringLiteral("COLUMN_POSITION"), r.at(1).toLongLong());
    }
}

} // namespace dbc
