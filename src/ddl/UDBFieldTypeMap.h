// Turns a source database's column type text into the destination database's type text.
#pragma once

#include "util/StringList.h"

#include <QString>

#include <utility>
#include <vector>

// Two-stage map of column type texts: the source kind's map gives a generic type name ("varchar",
// "clob", "bigint", …), the destination kind's map turns that into the destination's type text,
// and the declared length of a character type is carried over and fitted to what the destination
// can hold (a text too long for an Access text column becomes a memo).
//
// Only the maps of this program's kinds are built: SQLite (and DBF, which reads like SQLite) as
// sources, Access as destination. Selecting any other known kind selects no map, so conversions
// answer with an empty text instead of failing.
class TDBFieldTypeMap
{
public:
    TDBFieldTypeMap();

    // Selects the map of a source kind ("Sqlite", "SQLite", "Access", …). A name that is no
    // database kind at all keeps the previous selection.
    void SetSourceKind(const QString &Kind);
    // Selects the map of a destination kind, with the same rules as SetSourceKind.
    void SetDestKind(const QString &Kind);

    // The destination type text for a source type text; empty while either map is unselected.
    QString ConvertType(const QString &TypeText) const;

    // A new column=type text list with every type text converted by ConvertType. Between equal
    // kinds the type texts are copied unchanged.
    StringList ConvertTypes(const StringList &Types) const;

    QString SourceKindName() const { return FSourceKindName; }
    QString DestKindName() const { return FDestKindName; }
    // The normalised, lower-cased kind names ("sqlite", "access").
    QString SourceKind() const { return FSourceKind; }
    QString DestKind() const { return FDestKind; }

private:
    // The map of a normalised, lower-cased kind name among the given ones; Known tells whether the
    // name is a database kind at all (a known kind without a built map gives no map).
    static const StringList *FindMap(const QString &Kind,
                                    const std::vector<std::pair<QString, const StringList *>> &Maps,
                                    bool &Known);

    QString GenericTypeName(const QString &TypeText, const QString &BaseName, QString &Suffix) const;
    QString AdjustSize(const QString &TypeText) const;

    StringList FSqliteSourceMap;
    StringList FAccessDestMap;

    const StringList *FSourceMap = nullptr;
    const StringList *FDestMap = nullptr;
    QString FSourceKindName;
    QString FDestKindName;
    QString FSourceKind;
    QString FDestKind;
};

// True when a type text names a variable-length character type with a length: it contains
// "varchar", "(" and ")".
bool IsVarcharWithLength(const QString &TypeText);
