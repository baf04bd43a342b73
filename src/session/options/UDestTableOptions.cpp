/*
 * Writes and reads a destination table, its load type and its SQL-file settings in one INI
 * section. In memory the load type is a word; in files it is the word's position in
 * kStoredLoadTypes, so that list's order is the file format. An empty load type counts as Replace
 * when saving and comparing, but a missing stored value loads as Append.
 */
#include "session/options/UDestTableOptions.h"

#include "app/UMyIniFile.h"
#include "session/options/USessionIni.h"

namespace {
// The stored numbers are the positions in this list.
const QStringList kStoredLoadTypes = {QStringLiteral("Append"), QStringLiteral("Replace"),
                                      QStringLiteral("Update"), QStringLiteral("Upsert")};
} // namespace

QString TDestTableOptions::EffectiveLoadType() const
{
    return LoadType.isEmpty() ? QStringLiteral("Replace") : LoadType;
}

QString TDestTableOptions::ReadLoadType(const TMyIniFile &Ini, const QString &Section)
{
    static const QStringList stored{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    // The default 0 makes a missing key read as Append; "2", for example, gives index 2, Update.
    return kStoredLoadTypes.at(Ini.RequireChoice(Section, QStringLiteral("LoadType"), stored, 0,
                                                 QStringLiteral("a load type (0 Append, 1 Replace, 2 Update, 3 Upsert)")));
}

bool TDestTableOptions::UsesKey(const QString &LoadType)
{
    return LoadType == QLatin1String("Update") || LoadType == QLatin1String("Upsert");
}

void TDestTableOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    TMyIniFile ini(FileName);
    ini.WriteString(Section, QStringLiteral("DestTable"), DestTable);
    const QString loadType = EffectiveLoadType();
    const qsizetype stored = kStoredLoadTypes.indexOf(loadType);
    // A word outside the list, such as "Struct Only", gives -1, and then no LoadType is written by
    // this save.
    if (stored >= 0)
        ini.WriteInteger(Section, QStringLiteral("LoadType"), static_cast<int>(stored));
    // The key is written only for Update and Upsert.
    if (UsesKey(loadType))
        ini.WriteString(Section, QStringLiteral("UpdateKey"), UpdateKey);
    ini.WriteString(Section, QStringLiteral("SaveToSqlFile"), SaveToSqlFile);
    ini.WriteString(Section, QStringLiteral("SqlToSqlEncoding"), SqlToSqlEncoding);
}

void TDestTableOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    const TMyIniFile ini(FileName);
    DestTable = ReadStringOrOlder(ini, Section, QStringLiteral("DestTable"), {QStringLiteral("Table")});
    LoadType = ReadLoadType(ini, Section);
    // UpdateKey is read whatever the load type is.
    UpdateKey = ini.ReadString(Section, QStringLiteral("UpdateKey"), QString());
    SaveToSqlFile = ini.ReadString(Section, QStringLiteral("SaveToSqlFile"), QString());
    SqlToSqlEncoding = ini.ReadString(Section, QStringLiteral("SqlToSqlEncoding"), QString());
}

bool TDestTableOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const TDestTableOptions *>(Other);
    // An empty load type is saved as "Replace", so the two must not count as a change; the key
    // is stored, and so matters, only for the modes that use it.
    return other != nullptr && DestTable == other->DestTable
           && EffectiveLoadType() == other->EffectiveLoadType()
           && (!UsesKey(EffectiveLoadType()) || UpdateKey == other->UpdateKey)
           && SaveToSqlFile == other->SaveToSqlFile && SqlToSqlEncoding == other->SqlToSqlEncoding;
}
