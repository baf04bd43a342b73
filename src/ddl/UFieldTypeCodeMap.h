// Destination type texts for the field type codes of a result set.
#pragma once

#include "util/StringList.h"

#include <QString>

// Maps a field type name ("ftString", "ftMemo", …) to the type text a destination kind declares a
// column with. It serves tables created from a query result or from the create-table dialog,
// where no source type text exists. Only the Access list is built; selecting another kind
// selects no list.
class TFieldTypeCodeMap
{
public:
    TFieldTypeCodeMap();

    // Selects the list of a kind ("Access", "Sqlite", …); a kind without a list selects none.
    void SetKind(const QString &Kind);

    // The type text for a field type name, with or without its "ft" prefix and in any case. A
    // name without an entry gives the "unknown" entry; no selected list gives an empty text.
    QString GetTypeText(const QString &FieldTypeName) const;

private:
    StringList FAccessList;
    const StringList *FSelected = nullptr;
};
