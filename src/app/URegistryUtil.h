// The current user's settings store, addressed like the registry's current-user branch.
#pragma once

#include <QString>
#include <QStringList>

// A key path is a list of key names separated by backslashes ("Software\Marrowby\Quillmoor");
// a key holds named values and sub-keys. On Windows the store is the registry's current-user
// branch itself; elsewhere it is a per-user file in the user's configuration folder, with the
// same key paths and value names. Key and value names may hold any character, "/" included.
//
// Failures are silent: a key that cannot be opened reads as empty (or as the default) and a
// write to it does nothing.

/// The value Name under KeyPath. When the value does not exist it is created as an empty string
/// and the result is empty.
QString ReadRegString(const QString &KeyPath, const QString &Name);
/// Sets the value Name under KeyPath, creating the key when it is missing.
void WriteRegString(const QString &KeyPath, const QString &Name, const QString &Value);

/// The value as an integer; Default when it is missing or not a number.
int ReadRegInteger(const QString &KeyPath, const QString &Name, int Default);
void WriteRegInteger(const QString &KeyPath, const QString &Name, int Value);

/// The value as a Boolean (a non-zero number, or "True"/"False"); Default when it is missing or
/// unreadable.
bool ReadRegBool(const QString &KeyPath, const QString &Name, bool Default);
/// Writes 1 or 0.
void WriteRegBool(const QString &KeyPath, const QString &Name, bool Value);

bool RegValueExists(const QString &KeyPath, const QString &Name);
/// The names of the sub-keys of KeyPath that hold values, in the store's order.
QStringList GetRegSubKeyNames(const QString &KeyPath);
