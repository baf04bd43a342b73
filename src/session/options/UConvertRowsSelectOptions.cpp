/*
 * Writes, reads, compares and prints which rows of each item a session converts. Loading first
 * checks LoadRowsType against All and Part in any case, then keeps the raw text. IsPart matches
 * that text in any case later.
 */
#include "session/options/UConvertRowsSelectOptions.h"

#include "app/UMyIniFile.h"

bool TConvertRowsSelectOptions::IsPart() const
{
    // Lower-cases before comparing, so "PART" and "Part" both give true, while "All" or an empty
    // text give false.
    return LoadRowsType.toLower() == QLatin1String("part");
}

void TConvertRowsSelectOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    TMyIniFile ini(FileName);
    // Written exactly as held, so a loaded "part" is saved back as "part".
    ini.WriteString(Section, QStringLiteral("LoadRowsType"), LoadRowsType);
    ini.WriteInteger(Section, QStringLiteral("LoadRows"), LoadRows);
    ini.WriteInteger(Section, QStringLiteral("SkipRows"), SkipRows);
}

void TConvertRowsSelectOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    const TMyIniFile ini(FileName);
    // Kept as written ("part" is "Part", as the run compares it), once it is known to be one of the two.
    ini.RequireChoice(Section, QStringLiteral("LoadRowsType"), {QStringLiteral("All"), QStringLiteral("Part")}, 0,
                      QStringLiteral("a rows choice (All or Part)"), Qt::CaseInsensitive);
    // The result of the check above is not used; the text is kept as read, and a missing key gives
    // an empty text, which IsPart treats as All.
    LoadRowsType = ini.ReadString(Section, QStringLiteral("LoadRowsType"), QString());
    // Both counts read 0 when missing; in All mode they go unused.
    LoadRows = ini.RequireInteger(Section, QStringLiteral("LoadRows"), 0);
    SkipRows = ini.RequireInteger(Section, QStringLiteral("SkipRows"), 0);
}

bool TConvertRowsSelectOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const TConvertRowsSelectOptions *>(Other);
    // LoadRowsType is compared exactly, so "part" and "Part" count as a change even though IsPart
    // treats them alike.
    return other != nullptr && LoadRowsType == other->LoadRowsType && LoadRows == other->LoadRows
           && SkipRows == other->SkipRows;
}

QString TConvertRowsSelectOptions::GetDebugInfo() const
{
    return TDataConvertModel::GetDebugInfo() + QStringLiteral("\r\nLoadRowsType: ") + LoadRowsType
           + QStringLiteral(", LoadRows: ") + QString::number(LoadRows)
           + QStringLiteral(", SkipRows: ") + QString::number(SkipRows);
}
