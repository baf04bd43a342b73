/*
 * Keeps a recent-file list in the settings store and reads it afresh on every call. Load turns the
 * order value and its letter values into entries. Add rewrites one letter value and then the
 * order. Items and Enumerate only read, through Load.
 */
#include "URecentFileList.h"

#include "URegistryUtil.h"

#include <algorithm>

namespace {

const QString kOrderValue = QStringLiteral("MRUList");

constexpr Qt::CaseSensitivity kFileNameCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

QChar letterOf(int slot)
{
    return QChar(u'a' + slot);
}

int slotOf(QChar letter)
{
    const int slot = letter.unicode() - u'a';
    // Letters "a" to "j" give slots 0 to 9; "k", upper case and any other character give -1, so
    // Load skips them.
    return slot >= 0 && slot < TRecentFileList::MaxCount ? slot : -1;
}

} // namespace

TRecentFileList::TRecentFileList(const QString &RegistryKey)
    : FRegistryKey(RegistryKey)
{
}

void TRecentFileList::SetRegistryKey(const QString &RegistryKey)
{
    FRegistryKey = RegistryKey;
}

QList<TRecentFileList::Entry> TRecentFileList::Load() const
{
    // The order value may have been edited or half written: letters outside "a".."j", repeated
    // letters and letters without a file name are skipped.
    QList<Entry> entries;
    if (FRegistryKey.isEmpty() || !RegValueExists(FRegistryKey, kOrderValue))
        return entries;
    bool seen[MaxCount] = {};
    for (const QChar letter : ReadRegString(FRegistryKey, kOrderValue)) {
        const int slot = slotOf(letter);
        // Existence is checked before reading because ReadRegString creates a missing value as an
        // empty string; the slot is marked seen even when its name turns out empty.
        if (slot < 0 || seen[slot] || !RegValueExists(FRegistryKey, letter))
            continue;
        seen[slot] = true;
        const QString fileName = ReadRegString(FRegistryKey, letter);
        if (!fileName.isEmpty())
            entries.append({letter, fileName});
    }
    return entries;
}

void TRecentFileList::Add(const QString &FileName)
{
    if (FRegistryKey.isEmpty() || FileName.isEmpty())
        return;
    QList<Entry> entries = Load();
    QChar letter;
    const auto same = [&](const Entry &e) { return e.fileName.compare(FileName, kFileNameCase) == 0; };
    // A name already listed keeps its letter and moves to the front, stored again with the
    // spelling just given.
    if (const auto it = std::find_if(entries.begin(), entries.end(), same); it != entries.end()) {
        letter = it->letter;
        entries.erase(it);
    } else if (entries.size() >= MaxCount) {
        // A full list reuses the letter of its oldest entry, so that entry's value is overwritten
        // below.
        letter = entries.takeLast().letter;
    } else {
        // Otherwise the first free letter is taken: with "c", "a" and "b" in use, the new name
        // gets "d" and the order becomes "dcab".
        for (int slot = 0; slot < MaxCount && letter.isNull(); ++slot) {
            const auto used = [&](const Entry &e) { return e.letter == letterOf(slot); };
            if (std::none_of(entries.begin(), entries.end(), used))
                letter = letterOf(slot);
        }
    }
    entries.prepend({letter, FileName});

    WriteRegString(FRegistryKey, letter, FileName);
    QString order;
    for (const Entry &entry : entries)
        order += entry.letter;
    WriteRegString(FRegistryKey, kOrderValue, order);
}

QStringList TRecentFileList::Items() const
{
    QStringList names;
    for (const Entry &entry : Load())
        names.append(entry.fileName);
    return names;
}

void TRecentFileList::Enumerate(const std::function<void(const QString &FileName)> &Visit) const
{
    // Items reads the store once before the first call, so a Visit that adds a name does not
    // change this pass.
    for (const QString &name : Items())
        Visit(name);
}
