/*
 * Keeps the list of chosen item names for a set. Saving always writes them as comma text under
 * SelectedItems. Loading accepts several older keys and, as a last resort, a table map text from
 * which only the included names are taken.
 */
#include "session/options/USourceItemsOptions.h"

#include "app/UMyIniFile.h"
#include "util/BoolText.h"

void TSourceItemsOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    TMyIniFile(FileName).WriteString(Section, QStringLiteral("SelectedItems"), FItems.commaText());
}

void TSourceItemsOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    const TMyIniFile ini(FileName);
    FItems.clear();
    // The first key with non-empty text wins and the remaining keys are not read.
    for (const char *key : {"SelectedItems", "Tables", "Collections"}) {
        const QString text = ini.ReadString(Section, QLatin1String(key), QString());
        if (!text.isEmpty()) {
            FItems.setCommaText(text);
            return;
        }
    }
    // Reached only when all three list keys are empty; an empty TableMaps leaves FItems empty.
    const QString maps = ini.ReadString(Section, QStringLiteral("TableMaps"), QString());
    for (const QString &name : IncludedNamesOfTableMaps(maps))
        FItems.add(name);
}

bool TSourceItemsOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const TSourceItemsOptions *>(Other);
    return other != nullptr && FItems == other->FItems;
}

QStringList TSourceItemsOptions::IncludedNamesOfTableMaps(const QString &Text)
{
    QString text = Text;
    // Example: "1#T1|0#T2" has no ';', so it becomes "1;T1|0;T2" and yields ["T1"].
    if (!text.contains(QLatin1Char(';')))
        text.replace(QLatin1Char('#'), QLatin1Char(';'));
    QStringList names;
    for (const QString &entry : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(';'));
        // Entries with fewer than two parts, or whose flag does not parse as true, are skipped,
        // since StrToBoolDef defaults to false.
        if (parts.count() >= 2 && StrToBoolDef(parts.at(0), false))
            names.append(parts.at(1));
    }
    return names;
}
