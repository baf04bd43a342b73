#include "ddl/URelationshipCreator.h"

#include "log/ULog.h"
#include "platform/dbc/Connection.h"
#include "platform/dbc/Query.h"
#include "platform/dbc/access/AccessSession.h"
#include "util/Exception.h"

#include <accessdb/Database.h>
#include <accessdb/Relationship.h>
#include <accessdb/Writer.h>

#include <QMap>

#include <cstdio>
#include <unordered_set>

namespace {

QString EscapeLiteral(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return escaped;
}

void Log(const QString &line)
{
    // Each message goes to both the command-line log and the global log.
    TLog::CmdLine()->Info(line);
    TLog::Global()->Info(line);
}

// One value as part of a key: the kind of value, then its text, so that 1 and "1" differ.
std::string KeyPart(const accessdb::Value &value)
{
    // The prefix is the variant's alternative index offset from 'a', so two values of different
    // alternatives with the same text still give different parts.
    std::string part(1, static_cast<char>('a' + value.index()));
    std::visit(
        [&](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
            } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int64_t>) {
                part += std::to_string(v);
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                char text[32];
                // Seventeen significant digits are enough to tell any two distinct doubles apart;
                // a float is widened to double first.
                std::snprintf(text, sizeof text, "%.17g", static_cast<double>(v));
                part += text;
            } else if constexpr (std::is_same_v<T, std::string>) {
                part += v;
            } else if constexpr (std::is_same_v<T, accessdb::Binary>) {
                part.append(v.begin(), v.end());
            } else if constexpr (std::is_same_v<T, accessdb::Decimal>) {
                part += v.text;
            } else {
                part += v.text();
            }
        },
        value);
    return part;
}

std::vector<std::size_t> Positions(const accessdb::TableDef &table, const QStringList &columns)
{
    std::vector<std::size_t> positions;
    for (const QString &name : columns) {
        const accessdb::Column *column = table.column(name.toStdString());
        // A missing column throws, and Create's handler logs the relationship as not created.
        if (column == nullptr)
            throw Exception(QStringLiteral("table ") + QString::fromStdString(table.name)
                            + QStringLiteral(" has no column ") + name);
        // The position is the column's index in table.columns, which relies on column() returning
        // a pointer into that vector.
        positions.push_back(static_cast<std::size_t>(column - table.columns.data()));
    }
    return positions;
}

// The key of a row over positions; false when one of its values is null (such a row refers to
// nothing, which a relationship allows).
bool RowKey(const std::vector<accessdb::Value> &row, const std::vector<std::size_t> &positions, std::string &key)
{
    key.clear();
    for (std::size_t position : positions) {
        if (accessdb::isNull(row[position]))
            return false;
        key += KeyPart(row[position]);
        // A separator after every part keeps multi-column keys apart, so parts "ab","c" and
        // "a","bc" give different keys.
        key += '\x1f';
    }
    return true;
}

// Rows of the foreign table whose key has no row in the primary table.
qint64 CountOrphans(const accessdb::Database &database, const TRelationshipCreator::ForeignKey &key)
{
    const auto primary = database.tableDef(key.primaryTable.toStdString());
    const auto foreign = database.tableDef(key.foreignTable.toStdString());
    const std::vector<std::size_t> primaryPositions = Positions(*primary, key.primaryColumns);
    const std::vector<std::size_t> foreignPositions = Positions(*foreign, key.foreignColumns);
    // All primary keys are hashed in one pass and then each foreign row is looked up, so the cost
    // grows linearly with the two tables' rows.
    std::unordered_set<std::string> keys;
    std::string text;
    for (accessdb::Cursor rows = database.cursor(primary->name); rows.next();) {
        if (RowKey(rows.values(), primaryPositions, text))
            keys.insert(text);
    }
    qint64 orphans = 0;
    for (accessdb::Cursor rows = database.cursor(foreign->name); rows.next();) {
        // A foreign row with a null in any key column is never counted as an orphan.
        if (RowKey(rows.values(), foreignPositions, text) && keys.count(text) == 0)
            ++orphans;
    }
    return orphans;
}

std::vector<std::string> StdNames(const QStringList &names)
{
    std::vector<std::string> result;
    for (const QString &name : names)
        result.push_back(name.toStdString());
    return result;
}

QString Describe(const TRelationshipCreator::ForeignKey &key)
{
    return key.foreignTable + QLatin1Char('(') + key.foreignColumns.join(QStringLiteral(", ")) + QStringLiteral(") -> ")
           + key.primaryTable + QLatin1Char('(') + key.primaryColumns.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

TRelationshipCreator::TRelationshipCreator(dbc::Connection *source, dbc::Connection *dest)
    : Source(source), Dest(dest)
{
}

void TRelationshipCreator::AddCreatedTable(const QString &sourceTable, const QString &destTable)
{
    // Pairs are appended without a duplicate check; DestTableOf returns the first pair that
    // matches.
    FCreated.append({sourceTable, destTable});
}

QString TRelationshipCreator::DestTableOf(const QString &sourceTable) const
{
    for (const auto &created : FCreated) {
        // Names match without regard to case, so a parent written in a different case from the
        // recorded table still resolves.
        if (created.first.compare(sourceTable, Qt::CaseInsensitive) == 0)
            return created.second;
    }
    return {};
}

QStringList TRelationshipCreator::PrimaryKeyColumns(const QString &sourceTable) const
{
    dbc::Query query(Source);
    query.setSql(QStringLiteral("PRAGMA table_info('") + EscapeLiteral(sourceTable) + QStringLiteral("')"));
    query.open();
    QMap<int, QString> keys;
    for (; !query.eof(); query.next()) {
        // The pk column holds the column's 1-based place in the primary key and 0 for other
        // columns; the QMap keeps keys sorted, so values() lists the columns in key order.
        const int position = query.fieldByName(QStringLiteral("pk")).asString().toInt();
        if (position > 0)
            keys.insert(position, query.fieldByName(QStringLiteral("name")).asString());
    }
    return keys.values();
}

QList<TRelationshipCreator::ForeignKey> TRelationshipCreator::ReadForeignKeys() const
{
    QList<ForeignKey> keys;
    for (const auto &created : FCreated) {
        dbc::Query query(Source);
        query.setSql(QStringLiteral("PRAGMA foreign_key_list('") + EscapeLiteral(created.first) + QStringLiteral("')"));
        query.open();
        // Rows of one key share its id and come in the order of its columns.
        QMap<int, ForeignKey> byId;
        QMap<int, QString> parents;
        for (; !query.eof(); query.next()) {
            const int id = query.fieldByName(QStringLiteral("id")).asString().toInt();
            // The first row of an id default-constructs its key; later rows append their columns
            // to it.
            ForeignKey &key = byId[id];
            parents[id] = query.fieldByName(QStringLiteral("table")).asString();
            key.foreignTable = created.second;
            key.foreignColumns.append(query.fieldByName(QStringLiteral("from")).asString());
            dbc::Field &to = query.fieldByName(QStringLiteral("to"));
            // A null "to" is kept as an empty text, which marks a reference to the parent's
            // primary key further down.
            key.primaryColumns.append(to.isNull() ? QString() : to.asString());
            // The cascade flags are rewritten on every row of a key, so the last row's actions are
            // the ones kept.
            key.cascadeUpdates = query.fieldByName(QStringLiteral("on_update")).asString().compare(QLatin1String("CASCADE"), Qt::CaseInsensitive) == 0;
            key.cascadeDeletes = query.fieldByName(QStringLiteral("on_delete")).asString().compare(QLatin1String("CASCADE"), Qt::CaseInsensitive) == 0;
        }
        // Listed from the highest id down; the declaration order reads better in the log.
        for (auto it = byId.begin(); it != byId.end(); ++it) {
            ForeignKey key = it.value();
            const QString parent = parents.value(it.key());
            key.primaryTable = DestTableOf(parent);
            if (key.primaryTable.isEmpty())
                continue;
            // A key written without the parent's columns refers to its primary key.
            if (key.primaryColumns.contains(QString()))
                key.primaryColumns = PrimaryKeyColumns(parent);
            keys.append(key);
        }
    }
    return keys;
}

void TRelationshipCreator::CreateRelationships()
{
    // With no recorded tables, no source query is run.
    if (FCreated.isEmpty())
        return;
    QList<ForeignKey> keys;
    // ReadForeignKeys builds the whole list before any relationship is written, so one failed
    // query leaves keys empty and no relationship is created.
    try {
        keys = ReadForeignKeys();
    } catch (const Exception &error) {
        Log(QStringLiteral("relationships: cannot read the source's foreign keys: ") + error.message());
    }
    for (const ForeignKey &key : keys)
        Create(key);
    // Clearing the pairs, also after a read failure, makes a second call do nothing until new
    // tables are added.
    FCreated.clear();
}

void TRelationshipCreator::Create(const ForeignKey &key)
{
    // A destination that is not an Access session is skipped without a log line.
    auto *session = dynamic_cast<dbc::AccessSession *>(&Dest->session());
    if (session == nullptr)
        return;
    const QString described = Describe(key);
    try {
        // For example, a parent without a primary key makes PrimaryKeyColumns return no columns,
        // so a one-column key pairs 1 with 0 and is logged as not created.
        if (key.primaryColumns.count() != key.foreignColumns.count())
            throw Exception(QStringLiteral("the key's columns do not pair up with the other table's"));
        accessdb::Relationship relationship;
        relationship.primaryTable = key.primaryTable.toStdString();
        relationship.primaryColumns = StdNames(key.primaryColumns);
        relationship.foreignTable = key.foreignTable.toStdString();
        relationship.foreignColumns = StdNames(key.foreignColumns);
        relationship.cascadeUpdates = key.cascadeUpdates;
        relationship.cascadeDeletes = key.cascadeDeletes;
        // Orphans are counted on the session's reader before anything is written; for example, 3
        // orphans set why to "3 row(s) of …" and skip the enforced attempt.
        const qint64 orphans = CountOrphans(*session->reader(), key);
        QString why;
        if (orphans > 0)
            why = QString::number(orphans) + QStringLiteral(" row(s) of ") + key.foreignTable
                  + QStringLiteral(" have no matching row in ") + key.primaryTable;
        std::string name;
        if (why.isEmpty()) {
            try {
                name = session->writer().createRelationship(relationship);
            } catch (const std::exception &error) {
                // The rows satisfy it, but Access cannot enforce it (no unique index on the
                // referenced columns, columns of different types): it is kept unenforced.
                why = QString::fromUtf8(error.what());
            }
        }
        // If this unenforced write also throws, the outer handler logs the relationship as not
        // created.
        if (!why.isEmpty()) {
            relationship.enforced = false;
            name = session->writer().createRelationship(relationship);
        }
        // The session is told of the change only after one of the writes has succeeded.
        session->changed();
        if (why.isEmpty())
            Log(QStringLiteral("relationship ") + QString::fromStdString(name) + QStringLiteral(": ") + described
                + QStringLiteral(", enforced"));
        else
            Log(QStringLiteral("relationship ") + QString::fromStdString(name) + QStringLiteral(": ") + described
                + QStringLiteral(", created without enforcing referential integrity: ") + why);
    } catch (const Exception &error) {
        Log(QStringLiteral("relationship ") + described + QStringLiteral(" not created: ") + error.message());
    } catch (const std::exception &error) {
        Log(QStringLiteral("relationship ") + described + QStringLiteral(" not created: ") + QString::fromUtf8(error.what()));
    }
}
