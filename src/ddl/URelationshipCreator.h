// Access relationships for the SQLite foreign keys among the tables a run created.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace dbc {
class Connection;
}

// When a run has created its destination tables from SQLite tables, the foreign keys between
// those tables become Access relationships, recorded as Access records them (MSysRelationships,
// the catalog, the foreign-key index entries of both tables) so that Access's Relationships
// window shows them. A relationship is enforced when the rows the destination holds satisfy it
// (every foreign key that is not null has its row in the other table), and created without
// enforcement otherwise; every relationship, and why one is not enforced, is logged.
class TRelationshipCreator
{
public:
    // source reads the SQLite foreign keys, dest is the Access connection the tables are in
    // (neither owned).
    TRelationshipCreator(dbc::Connection *source, dbc::Connection *dest);

    // The run created destTable for sourceTable's rows.
    void AddCreatedTable(const QString &sourceTable, const QString &destTable);
    bool HasCreatedTables() const { return !FCreated.isEmpty(); }

    // Creates the relationships among the created tables and forgets them; failures are logged,
    // never raised: the data is in place whatever becomes of a relationship.
    void CreateRelationships();

    // One foreign key of the source, with the names of the destination's tables and columns.
    struct ForeignKey
    {
        QString primaryTable;
        QStringList primaryColumns;
        QString foreignTable;
        QStringList foreignColumns;
        bool cascadeUpdates = false;
        bool cascadeDeletes = false;
    };
    // The foreign keys among the created tables.
    QList<ForeignKey> ReadForeignKeys() const;

private:
    QStringList PrimaryKeyColumns(const QString &sourceTable) const;
    QString DestTableOf(const QString &sourceTable) const;
    void Create(const ForeignKey &key);

    dbc::Connection *Source;
    dbc::Connection *Dest;
    // Source table, destination table, in the order they were created.
    QList<QPair<QString, QString>> FCreated;
};
