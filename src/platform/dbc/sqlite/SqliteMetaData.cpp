#include "SqliteMetaData.h"

#include "../MetaDataShape.h"
#include "SqliteSession.h"
#include "util/StringList.h"

#include <QRegularExpression>

#include <algorithm>

namespace dbc {

namespace {

// The numbers in the parentheses of a declared type: "varchar(50)" gives 50, "decimal(10,2)"
// gives 10 and 2.
QList<int> declaredSizes(const QString &declared)
{
    QList<int> sizes;
    // Only digits after the first '(' count, so a type name with digits, such as "int8", yields no
    // sizes, while "int8(4)" yields 4.
    const int open = declared.indexOf(u'(');
    if (open < 0)
        return sizes;
    static const QRegularExpression numbers(QStringLiteral("\\d+"));
    for (auto it = numbers.globalMatch(declared.mid(open)); it.hasNext();)
        sizes.append(it.next().captured().toInt());
    return sizes;
}

// The sort key of SQLite's NOCASE collation: the UTF-8 bytes with ASCII letters folded.
QByteArray noCaseKey(const QVariant &name)
{
    // Only ASCII letters fold, as in SQLite's NOCASE: "É" and "é" keep their different bytes, so
    // this order agrees with the ORDER BY name COLLATE NOCASE of `tableNames`.
    QByteArray key = name.toString().toUtf8();
    for (char &c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

void sortRows(QList<QVariantList> &rows, int column, bool byName)
{
    std::stable_sort(rows.begin(), rows.end(), [=](const QVariantList &a, const QVariantList &b) {
        return byName ? noCaseKey(a.at(column)) < noCaseKey(b.at(column))
                      : a.at(column).toLongLong() < b.at(column).toLongLong();
    });
}

} // namespace

RowSet SqliteMetaData::answer(const QString &kind, const StringList &restrictions)
{
    // The empty answer already carries the kind's columns, so a kind that finds no table still
    // returns a correctly shaped, empty set.
    RowSet result = MetaDataShape::emptyAnswer(kind);
    const QString canonical = MetaDataShape::canonicalKind(kind);
    if (canonical == QLatin1String("Tables")) {
        addTables(result);
        return result;
    }
    const QString tableRestriction = restrictions.value(QStringLiteral("TABLE_NAME"));
    const bool columns = canonical == QLatin1String("Columns");
    // Views are included only for "Columns"; the index and primary key kinds list tables alone.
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

QList<QVariantList> SqliteMetaData::pragmaRows(const char *pragma, const QString &name)
{
    // The statement form, unlike the table-valued pragma functions, exists in every SQLite
    // version, also in the older one of SQLCipher; it takes no parameters, so the name goes in as
    // a quoted literal.
    QString literal = name;
    // Doubling each quote keeps the name inside the literal: O'Brien becomes 'O''Brien'.
    literal.replace(u'\'', QLatin1String("''"));
    return m_session.select(QStringLiteral("PRAGMA %1('%2')").arg(QLatin1String(pragma), literal));
}

QStringList SqliteMetaData::tableNames(const QString &restriction, bool withViews)
{
    const QString types = withViews ? QStringLiteral("('table','view')") : QStringLiteral("('table')");
    QString sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type IN %1").arg(types);
    QVariantList values;
    if (!restriction.isEmpty()) {
        // The restriction is bound as a value rather than pasted into the text, and it matches
        // case-insensitively, so "ORDERS" finds a table named "orders".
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
    // table_info rows: cid, name, type, notnull, dflt_value, pk; in column order.
    for (const QVariantList &r : pragmaRows("table_info", table)) {
        const QString declared = r.at(2).toString();
        const QList<int> sizes = declaredSizes(declared);
        QVector<QVariant> &row = addTableRow(answer, table);
        answer.set(row, QStringLiteral("COLUMN_NAME"), r.at(1).toString());
        // table_info's cid starts at 0, while POSITION starts at 1: the first column has cid 0 and
        // POSITION 1.
        answer.set(row, QStringLiteral("POSITION"), r.at(0).toLongLong() + 1);
        // The declared type as written: the type maps downstream read the parentheses from it.
        answer.set(row, QStringLiteral("DATA_TYPE"), declared);
        // A length is given only when there is a single number. "varchar(50)" gives length 50 and
        // precision 50, and "decimal(10,2)" gives length 0, precision 10 and scale 2. A type with
        // no parentheses gives 0 for all three.
        answer.set(row, QStringLiteral("DATA_LENGTH"), sizes.size() == 1 ? sizes.at(0) : 0);
        answer.set(row, QStringLiteral("DATA_PRECISION"), sizes.value(0, 0));
        answer.set(row, QStringLiteral("DATA_SCALE"), sizes.value(1, 0));
        // notnull is 1 for a NOT NULL column, which becomes NULLABLE 0.
        answer.set(row, QStringLiteral("NULLABLE"), r.at(3).toLongLong() ? 0 : 1);
        answer.set(row, QStringLiteral("DEFAULT_VALUE"), r.at(4));
    }
}

void SqliteMetaData::addIndexes(RowSet &answer, const QString &table)
{
    for (const QVariantList &r : indexRows(table)) {
        QVector<QVariant> &row = addTableRow(answer, table);
        answer.set(row, QStringLiteral("INDEX_CATALOG"), m_catalog);
        answer.set(row, QStringLiteral("INDEX_SCHEMA"), QString());
        answer.set(row, QStringLiteral("INDEX_NAME"), r.at(1).toString());
        // index_list's unique column holds 1 or 0; it becomes a bool here.
        answer.set(row, QStringLiteral("UNIQUE"), r.at(2).toLongLong() != 0);
    }
}

void SqliteMetaData::addIndexColumns(RowSet &answer, const QString &table, const QString &indexRestriction)
{
    for (const QVariantList &index : indexRows(table)) {
        const QString indexName = index.at(1).toString();
        // Index names match without regard to case, like the table restriction in `tableNames`.
        if (!indexRestriction.isEmpty() && indexName.compare(indexRestriction, Qt::CaseInsensitive) != 0)
            continue;
        // index_xinfo rows: seqno, cid, name, desc, coll, key; in key order. Only key columns
        // count, and an expression has no name.
        for (const QVariantList &x : pragmaRows("index_xinfo", indexName)) {
            if (x.at(5).toLongLong() != 1 || x.at(2).isNull())
                continue;
            QVector<QVariant> &row = addTableRow(answer, table);
            answer.set(row, QStringLiteral("INDEX_CATALOG"), m_catalog);
            answer.set(row, QStringLiteral("INDEX_SCHEMA"), QString());
            answer.set(row, QStringLiteral("INDEX_NAME"), indexName);
            answer.set(row, QStringLiteral("COLUMN_NAME"), x.at(2).toString());
            // seqno starts at 0; COLUMN_POSITION starts at 1.
            answer.set(row, QStringLiteral("COLUMN_POSITION"), x.at(0).toLongLong() + 1);
            answer.set(row, QStringLiteral("SORT_ORDER"),
                       x.at(3).toLongLong() ? QStringLiteral("DESC") : QStringLiteral("ASC"));
        }
    }
}

QList<QVariantList> SqliteMetaData::indexRows(const QString &table)
{
    // index_list rows: seq, name, unique, …; by name as SQLite's NOCASE orders them.
    QList<QVariantList> rows = pragmaRows("index_list", table);
    // Column 1 is the index name; the rows are sorted by its folded bytes.
    sortRows(rows, 1, true);
    return rows;
}

void SqliteMetaData::addSpecialColumns(RowSet &answer, const QString &table)
{
    QList<QVariantList> rows = pragmaRows("table_info", table);
    // A pk of 0 marks a column outside the primary key. Otherwise pk is the column's 1-based place
    // in the key, so PRIMARY KEY(b, a) gives b 1 and a 2, and sorting by it lists b before a.
    rows.removeIf([](const QVariantList &r) { return r.at(5).toLongLong() <= 0; });
    sortRows(rows, 5, false);
    for (const QVariantList &r : rows) {
        QVector<QVariant> &row = addTableRow(answer, table);
        answer.set(row, QStringLiteral("COLUMN_NAME"), r.at(1).toString());
        // pk is already 1-based, so it is used as the position without adding 1.
        answer.set(row, QStringLiteral("COLUMN_POSITION"), r.at(5).toLongLong());
    }
}

} // namespace dbc
