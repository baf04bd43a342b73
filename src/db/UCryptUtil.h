// Reversible cipher for passwords kept in the settings store and in session files.
#pragma once

#include <QByteArray>
#include <QString>

// Passwords are enciphered with single DES (ECB) under a key derived from a short key text: the
// MD5 digest of the text, written as upper-case hex, gives the eight key bytes. Stored files and
// registry values written by earlier runs must stay readable, so the key text defaults to the
// historical constant; a deployment may choose another one in the settings store (value
// "PasswordKey" under "Software\Marrowby\Quillmoor").
class TCryptUtil
{
public:
    // The key text used when the settings store names none.
    static QString DefaultKeyText();

    // The key text in force: the settings store's "PasswordKey" value when it is set and not
    // empty, else DefaultKeyText().
    static QString KeyText();

    // Eight DES key bytes derived from keyText: MD5 over the first length() bytes of its UTF-16LE
    // form, as upper-case hex, first eight characters taken as their low bytes.
    static QByteArray MakeKey(const QString &keyText);

    // Cipher text of clearText as lower-case hex (16 digits per 8 characters). Each character
    // keeps only its low byte. Raises "Error: the last char is NULL char." when clearText ends
    // with character 0. An empty text gives an empty text.
    static QString Encrypt(const QString &clearText);
    static QString Encrypt(const QString &clearText, const QString &keyText);

    // Clear text of a hex cipher text (either case). Raises "Error: not a Hex String" for any
    // character that is not a hex digit; an odd last digit and a short last block are ignored;
    // trailing characters 0 are removed.
    static QString Decrypt(const QString &cipherText);
    static QString Decrypt(const QString &cipherText, const QString &keyText);

    // Single DES in ECB mode over whole 8-byte blocks (a shorter tail is ignored).
    static QByteArray DesEncrypt(const QByteArray &data, const QByteArray &key);
    static QByteArray DesDecrypt(const QByteArray &data, const QByteArray &key);
};
