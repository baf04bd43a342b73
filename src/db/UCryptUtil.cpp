/*
 * Turns passwords into lower-case hex DES cipher text and back. KeyText picks the key text from
 * the settings store or the default, and MakeKey hashes it into eight key bytes. Encrypt takes
 * each character's low byte, pads with zero bytes to whole 8-byte blocks and enciphers them.
 * Decrypt checks and parses the hex, deciphers whole blocks and strips trailing zero characters.
 * Because the padding is zeros and Decrypt strips them, a clear text ending in character 0 could
 * not come back intact, so Encrypt refuses it.
 */
#include "db/UCryptUtil.h"

#include "app/URegistryUtil.h"
#include "util/Exception.h"

#include <QCryptographicHash>

#include <nettle/des.h>

namespace {

constexpr int BlockSize = DES_BLOCK_SIZE;

des_ctx KeySchedule(const QByteArray &key)
{
    des_ctx ctx;
    // The derived key bytes are hex digit characters, which never form a weak DES key, so the
    // weak-key verdict of des_set_key carries no information here.
    des_set_key(&ctx, reinterpret_cast<const uint8_t *>(key.constData()));
    return ctx;
}

// Keeps only whole blocks and drops a shorter tail: 20 bytes give 16, and 7 bytes give none.
QByteArray WholeBlocks(const QByteArray &data)
{
    return data.left(data.size() - data.size() % BlockSize);
}

// Returns -1 for any character that is not a hex digit; Decrypt uses this both to check the text
// and to convert it.
int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

QString TCryptUtil::DefaultKeyText()
{
    return QStringLiteral("Qm7#k");
}

QString TCryptUtil::KeyText()
{
    const QString settingsKey = QStringLiteral("Software\\Marrowby\\Quillmoor");
    const QString valueName = QStringLiteral("PasswordKey");
    // Looked up before reading so that an absent setting is not written back as an empty one.
    if (!RegValueExists(settingsKey, valueName))
        return DefaultKeyText();
    const QString keyText = ReadRegString(settingsKey, valueName);
    return keyText.isEmpty() ? DefaultKeyText() : keyText;
}

QByteArray TCryptUtil::MakeKey(const QString &keyText)
{
    // Only as many bytes as the text has characters enter the digest (half of the UTF-16 form);
    // stored cipher texts depend on this.
    QByteArray utf16le;
    // For "ab" the bytes are 61 00 62 00, and left(2) hashes only 61 00, so for ASCII text only
    // the first half of the characters reaches the key.
    for (int i = 0; i < keyText.size(); ++i) {
        const char16_t u = keyText.at(i).unicode();
        utf16le.append(char(u & 0xFF));
        utf16le.append(char(u >> 8));
    }
    const QByteArray digestHex =
        QCryptographicHash::hash(utf16le.left(keyText.size()), QCryptographicHash::Md5)
            .toHex()
            .toUpper();
    // The key is the first eight characters of the 32-character upper-case hex digest, as ASCII
    // bytes.
    QByteArray key = digestHex.left(BlockSize);
    key.append(QByteArray(BlockSize - key.size(), '\0'));
    return key;
}

QString TCryptUtil::Encrypt(const QString &clearText)
{
    return Encrypt(clearText, KeyText());
}

QString TCryptUtil::Encrypt(const QString &clearText, const QString &keyText)
{
    if (clearText.isEmpty())
        return QString();
    // Decrypt strips every trailing character 0, so such a text would come back shorter than it
    // went in.
    if (clearText.endsWith(QChar(0)))
        throw Exception(QStringLiteral("Error: the last char is NULL char."));
    QByteArray bytes;
    bytes.reserve(clearText.size() + BlockSize);
    // Characters above U+00FF lose their high byte and do not decrypt to themselves.
    for (const QChar c : clearText)
        bytes.append(char(c.unicode() & 0xFF));
    // Example: 10 characters get 6 zero bytes, which gives 16 bytes and then 32 hex digits.
    if (bytes.size() % BlockSize != 0)
        bytes.append(QByteArray(BlockSize - bytes.size() % BlockSize, '\0'));
    return QString::fromLatin1(DesEncrypt(bytes, MakeKey(keyText)).toHex());
}

QString TCryptUtil::Decrypt(const QString &cipherText)
{
    return Decrypt(cipherText, KeyText());
}

QString TCryptUtil::Decrypt(const QString &cipherText, const QString &keyText)
{
    QByteArray bytes;
    bytes.reserve(cipherText.size() / 2);
    // Every character is checked before any conversion, so an odd last digit must still be a hex
    // digit, even though the loop below drops it.
    for (int i = 0; i < cipherText.size(); ++i) {
        if (HexValue(cipherText.at(i)) < 0)
            throw Exception(QStringLiteral("Error: not a Hex String"));
    }
    // i + 1 < size skips a lone last digit: "abc" gives one byte.
    for (int i = 0; i + 1 < cipherText.size(); i += 2)
        bytes.append(char(HexValue(cipherText.at(i)) * 16 + HexValue(cipherText.at(i + 1))));
    QString clear = QString::fromLatin1(DesDecrypt(bytes, MakeKey(keyText)));
    // Removes the zero padding that Encrypt added.
    while (clear.endsWith(QChar(0)))
        clear.chop(1);
    return clear;
}

QByteArray TCryptUtil::DesEncrypt(const QByteArray &data, const QByteArray &key)
{
    // des_set_key reads eight bytes from key; MakeKey always supplies exactly eight.
    const des_ctx ctx = KeySchedule(key);
    QByteArray out = WholeBlocks(data);
    // Enciphers in place, each 8-byte block on its own (ECB); WholeBlocks makes the length a
    // multiple of the block size, as des_encrypt needs.
    des_encrypt(&ctx, out.size(), reinterpret_cast<uint8_t *>(out.data()),
                reinterpret_cast<const uint8_t *>(out.constData()));
    return out;
}

QByteArray TCryptUtil::DesDecrypt(const QByteArray &data, const QByteArray &key)
{
    const des_ctx ctx = KeySchedule(key);
    QByteArray out = WholeBlocks(data);
    des_decrypt(&ctx, out.size(), reinterpret_cast<uint8_t *>(out.data()),
                reinterpret_cast<const uint8_t *>(out.constData()));
    return out;
}
