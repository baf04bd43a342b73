/*
 * Maps registry-style key paths onto a QSettings store: the registry's current-user branch on
 * Windows, a per-user native file elsewhere. Each read or write opens its own store at the key's
 * group and escapes names so "/" cannot split them. Writes sync at once. The Reg functions build
 * typed reads, existence checks and sub-key listing on readValue and writeValue.
 */
#include "URegistryUtil.h"

#include "util/BoolText.h"

#include <QSettings>

#include <memory>

namespace {

std::unique_ptr<QSettings> openStore()
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER"), QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Quillmoor"), QStringLiteral("registry"));
#endif
}

// The store separates keys with "/", so a "/" (and the escape character itself) inside one name
// is escaped; without that, names like the remembered logon "C://data//a.db" would split.
QString escapeName(const QString &name)
{
    QString escaped = name;
    // "%" is escaped first, so a name already holding "%2F" survives: "a%2Fb" becomes "a%252Fb"
    // and reads back unchanged.
    escaped.replace(u'%', QLatin1String("%25"));
    escaped.replace(u'/', QLatin1String("%2F"));
    return escaped;
}

QString unescapeName(const QString &name)
{
    QString plain = name;
    plain.replace(QLatin1String("%2F"), QLatin1String("/"), Qt::CaseInsensitive);
    plain.replace(QLatin1String("%25"), QLatin1String("%"));
    return plain;
}

QString storeGroup(const QString &keyPath)
{
    QStringList names;
    // Empty parts are skipped, so "\Software\X\" and "Software\X" name the same group;
    // "Software\a/b" becomes "Software/a%2Fb".
    for (const QString &name : keyPath.split(u'\\', Qt::SkipEmptyParts))
        names.append(escapeName(name));
    return names.join(u'/');
}

// The store opened at KeyPath.
std::unique_ptr<QSettings> openKey(const QString &keyPath)
{
    std::unique_ptr<QSettings> store = openStore();
    store->beginGroup(storeGroup(keyPath));
    return store;
}

QString readValue(const QString &keyPath, const QString &name, bool *exists)
{
    const std::unique_ptr<QSettings> key = openKey(keyPath);
    const QString valueName = escapeName(name);
    *exists = key->contains(valueName);
    return *exists ? key->value(valueName).toString() : QString();
}

void writeValue(const QString &keyPath, const QString &name, const QVariant &value)
{
    const std::unique_ptr<QSettings> key = openKey(keyPath);
    key->setValue(escapeName(name), value);
    // Each call opens a new store object, so the value is synced to the store before this one is
    // dropped.
    key->sync();
}

} // namespace

QString ReadRegString(const QString &KeyPath, const QString &Name)
{
    bool exists = false;
    const QString value = readValue(KeyPath, Name, &exists);
    // Reading a missing value leaves it present and empty, so RegValueExists is true for it
    // afterwards.
    if (!exists)
        WriteRegString(KeyPath, Name, QString());
    return value;
}

void WriteRegString(const QString &KeyPath, const QString &Name, const QString &Value)
{
    writeValue(KeyPath, Name, Value);
}

int ReadRegInteger(const QString &KeyPath, const QString &Name, int Default)
{
    bool exists = false;
    bool isNumber = false;
    // The text is trimmed first: " 12 " reads as 12, while "abc" or a missing value gives Default.
    const int value = readValue(KeyPath, Name, &exists).trimmed().toInt(&isNumber);
    return exists && isNumber ? value : Default;
}

void WriteRegInteger(const QString &KeyPath, const QString &Name, int Value)
{
    writeValue(KeyPath, Name, Value);
}

bool ReadRegBool(const QString &KeyPath, const QString &Name, bool Default)
{
    bool exists = false;
    const QString text = readValue(KeyPath, Name, &exists);
    return exists ? StrToBoolDef(text, Default) : Default;
}

void WriteRegBool(const QString &KeyPath, const QString &Name, bool Value)
{
    writeValue(KeyPath, Name, Value ? 1 : 0);
}

bool RegValueExists(const QString &KeyPath, const QString &Name)
{
    bool exists = false;
    // Goes through readValue, not ReadRegString, so checking never creates the value.
    readValue(KeyPath, Name, &exists);
    return exists;
}

QStringList GetRegSubKeyNames(const QString &KeyPath)
{
    QStringList names;
    for (const QString &name : openKey(KeyPath)->childGroups())
        names.append(unescapeName(name));
    return names;
}
