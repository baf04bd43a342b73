// The two database sides as the wizard's views see them.
#pragma once

#include <QString>

class TDBDictionary;
class TDBObjectFactory;

// The dictionary of the program's source or destination side when that side is connected;
// null otherwise (the views then offer empty lists).
TDBDictionary *ConnectedDictionary(TDBObjectFactory *Side);
TDBDictionary *SourceDictionary();
TDBDictionary *DestDictionary();
// Shows every row of Table of Side in a modal data view; a side that is not connected shows its
// message instead.
void ShowTableData(TDBObjectFactory *Side, const QString &Schema, const QString &Table);
