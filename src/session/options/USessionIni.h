// Reading session keys that older versions stored under other names.
#pragma once

#include <QString>
#include <QStringList>

class TMyIniFile;

// The value of Key in Section; when it is empty, the value of the first of OlderKeys that is
// not empty; empty when none has a value.
QString ReadStringOrOlder(const TMyIniFile &Ini, const QString &Section, const QString &Key,
                          const QStringList &OlderKeys);

// True when the whole text of FileName contains Text (case-sensitive); false when the file
// cannot be read.
bool FileTextContains(const QString &FileName, const QString &Text);
