// Most-recently-used lists of session and SQL files.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

/// A list of at most ten file names, most recent first, without duplicates, kept in the user's
/// settings store under one key. The key holds the shell's recent-list layout: one string value
/// per entry, named "a" to "j", and the value "MRUList" whose letters give their order.
///
/// The list has no copy of its own: every call reads the store, so lists of the same key (the
/// launcher's menu, a session) always agree. Names are compared without regard to case on
/// Windows and exactly elsewhere, as the file system compares them.
class TRecentFileList
{
public:
    static constexpr int MaxCount = 10;

    TRecentFileList() = default;
    explicit TRecentFileList(const QString &RegistryKey);

    /// The key path of the list ("Software\Marrowby\Quillmoor\TableSessions").
    const QString &RegistryKey() const { return FRegistryKey; }
    void SetRegistryKey(const QString &RegistryKey);

    /// Puts FileName first: a name already listed moves to the front, and when the list is full
    /// the oldest name is dropped. An empty name or a list without a key is left alone.
    void Add(const QString &FileName);
    /// The names, most recent first.
    QStringList Items() const;
    /// Calls Visit once per name, most recent first.
    void Enumerate(const std::function<void(const QString &FileName)> &Visit) const;

private:
    struct Entry {
        QChar letter;
        QString fileName;
    };
    QList<Entry> Load() const;

    QString FRegistryKey;
};
