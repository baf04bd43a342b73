/*
 * Reads the source names of the pair list that the item map shares with the destination column.
 * Loading replaces every pair with an included one whose destination is empty. Saving writes
 * nothing and comparing always reports equal.
 */
#include "session/options/UItemMapSourceColumnOptions.h"

#include "app/UMyIniFile.h"
#include "session/options/USessionIni.h"
#include "util/StringList.h"

QStringList TItemMapSourceColumnOptions::GetSourceNames() const
{
    QStringList names;
    // SetItems must have been called first, because FItems is dereferenced without a check.
    for (const TItemMapItem &item : *FItems)
        names.append(item.SourceName);
    return names;
}

void TItemMapSourceColumnOptions::SetSourceNames(const QStringList &List)
{
    // Clearing drops every existing pair, together with its destination name and Include flag.
    FItems->clear();
    for (const QString &name : List)
        FItems->append({true, name, QString()});
}

void TItemMapSourceColumnOptions::SaveToFile(const QString &, const QString &) const {}

void TItemMapSourceColumnOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    StringList names;
    names.setCommaText(ReadStringOrOlder(TMyIniFile(FileName), Section, QStringLiteral("SelectedItems"),
                                         {QStringLiteral("SelectedTables"), QStringLiteral("Tables")}));
    SetSourceNames(names.toQStringList());
}

bool TItemMapSourceColumnOptions::IsSame(const TDataConvertModel *) const
{
    return true;
}
