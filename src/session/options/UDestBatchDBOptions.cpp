/*
 * Writes the load type shared by all tables of a tables-to-tables session as text, and reads it
 * back, accepting the older numeric codes.
 */
#include "session/options/UDestBatchDBOptions.h"

#include "app/UMyIniFile.h"

void TDestBatchDBOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    TMyIniFile(FileName).WriteString(Section, QStringLiteral("LoadType"), LoadType);
}

void TDestBatchDBOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    LoadType = ReadLoadType(TMyIniFile(FileName), Section);
}

QString TDestBatchDBOptions::ReadLoadType(const TMyIniFile &Ini, const QString &Section)
{
    // The two numbers must stay last and in the order of the words they stand for, because the
    // mapping below subtracts the index of "0".
    static const QStringList choices{QStringLiteral("Replace"), QStringLiteral("Append"), QStringLiteral("Struct Only"),
                                     QStringLiteral("Update"), QStringLiteral("Upsert"), QStringLiteral("0"),
                                     QStringLiteral("1")};
    // A missing key gives -1 and so an empty load type; a value outside the list raises.
    const int choice = Ini.RequireChoice(
        Section, QStringLiteral("LoadType"), choices, -1,
        QStringLiteral("a load type (Replace, Append, Struct Only, Update or Upsert; 0 or 1 in older files)"));
    if (choice < 0)
        return QString();
    // The older numbers 0 and 1 stand for the first two words.
    const int numbers = choices.indexOf(QStringLiteral("0"));
    // Here numbers is 5. Choice 5 ("0") maps to index 0, Replace, and choice 6 ("1") maps to index
    // 1, Append; choices 0 to 4 come back unchanged.
    return choices.at(choice >= numbers ? choice - numbers : choice);
}

bool TDestBatchDBOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const TDestBatchDBOptions *>(Other);
    // Compared as plain text.
    return other != nullptr && LoadType == other->LoadType;
}
