// Password cipher: DES known answers, key derivation, padding, hex handling and errors.
#include "app/URegistryUtil.h"
#include "db/UCryptUtil.h"
#include "util/Exception.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace {

QByteArray FromHex(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex));
}

// Runs the action and returns the message of the Exception it throws, or a marker text when
// nothing is thrown, so tests can compare messages with EXPECT_EQ.
QString MessageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &e) {
        return e.message();
    }
    return QStringLiteral("<no exception>");
}

} // namespace

// Published DES test vectors (the classic worked example and FIPS 81 / NBS ones).
TEST(CryptUtilDes, KnownAnswers)
{
    struct Case {
        const char *key, *plain, *cipher;
    };
    const Case cases[] = {
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
        {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
        {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
    };
    for (const Case &c : cases) {
        const QByteArray key = FromHex(c.key);
        // Each vector is checked both ways: encryption gives the cipher and decryption gives back
        // the plain block.
        EXPECT_EQ(TCryptUtil::DesEncrypt(FromHex(c.plain), key), FromHex(c.cipher)) << c.key;
        EXPECT_EQ(TCryptUtil::DesDecrypt(FromHex(c.cipher), key), FromHex(c.plain)) << c.key;
    }
}

TEST(CryptUtilDes, IgnoresShortTail)
{
    const QByteArray key = FromHex("133457799BBCDFF1");
    const QByteArray data = FromHex("0123456789ABCDEF") + QByteArray("xyz");
    // The three bytes past the first eight-byte block are dropped, so the output is one block
    // equal to the known cipher of that block.
    EXPECT_EQ(TCryptUtil::DesEncrypt(data, key), FromHex("85E813540F0AB405"));
}

// The key is the first eight upper-case hex digits of MD5 over as many bytes of the key text's
// UTF-16LE form as the text has characters.
TEST(CryptUtilKey, DerivedFromHalfOfUtf16Digest)
{
    for (const QString &keyText : {QStringLiteral("Qm7#k"), QStringLiteral("abcdef"),
                                   QStringLiteral("\u00e9t\u00e9!"), QStringLiteral("x")}) {
        // Builds the UTF-16LE bytes by hand, low byte first, then hashes only the first
        // keyText.size() bytes. For "abcdef" that is 6 of the 12 bytes: a,0,b,0,c,0.
        QByteArray utf16le;
        for (QChar c : keyText) {
            utf16le.append(char(c.unicode() & 0xFF));
            utf16le.append(char(c.unicode() >> 8));
        }
        const QByteArray digest =
            QCryptographicHash::hash(utf16le.left(keyText.size()), QCryptographicHash::Md5);
        // The key is the hex text itself, eight characters used as eight key bytes.
        const QByteArray expected = digest.toHex().toUpper().left(8);
        EXPECT_EQ(TCryptUtil::MakeKey(keyText), expected) << keyText.toStdString();
    }
}

TEST(CryptUtilKey, EmptyKeyTextIsDigestOfNothing)
{
    // With no characters, zero bytes are hashed, so the key is the first eight digits of MD5 over
    // empty input.
    const QByteArray expected =
        QCryptographicHash::hash(QByteArray(), QCryptographicHash::Md5).toHex().toUpper().left(8);
    EXPECT_EQ(TCryptUtil::MakeKey(QString()), expected);
}

TEST(CryptUtilPassword, RoundTripsAndBlockLengths)
{
    struct Case {
        QString clear;
        int hexLength;
    };
    // The length is 16 hex digits per eight-byte block. Up to eight characters fit one block, nine
    // need two, and 27 need four blocks (32 bytes, 64 digits).
    const Case cases[] = {
        {QStringLiteral("a"), 16},
        {QStringLiteral("secret7"), 16},
        {QStringLiteral("exactly8"), 16}, // no extra block for a full one
        {QStringLiteral("nine char"), 32},
        {QStringLiteral("caf\u00e9 \u00ff"), 16}, // Latin-1 survives
        {QStringLiteral("with 'quote' and \"dq\" and \\"), 64}, // 27 characters
    };
    for (const Case &c : cases) {
        const QString cipher = TCryptUtil::Encrypt(c.clear, QStringLiteral("Qm7#k"));
        EXPECT_EQ(cipher.size(), c.hexLength) << c.clear.toStdString();
        // The output is lower-case hex, and Decrypt accepts upper case as well.
        EXPECT_EQ(cipher, cipher.toLower());
        EXPECT_EQ(TCryptUtil::Decrypt(cipher, QStringLiteral("Qm7#k")), c.clear);
        EXPECT_EQ(TCryptUtil::Decrypt(cipher.toUpper(), QStringLiteral("Qm7#k")), c.clear);
    }
}

TEST(CryptUtilPassword, CipherIsDesUnderDerivedKeyWithZeroPadding)
{
    const QString keyText = QStringLiteral("k3y!x");
    // Builds the expected cipher by hand: "pass" padded with four zero bytes to one block,
    // encrypted under MakeKey("k3y!x") and hex-encoded.
    const QByteArray padded = QByteArray("pass") + QByteArray(4, '\0');
    const QByteArray expected = TCryptUtil::DesEncrypt(padded, TCryptUtil::MakeKey(keyText));
    EXPECT_EQ(TCryptUtil::Encrypt(QStringLiteral("pass"), keyText),
              QString::fromLatin1(expected.toHex()));
}

TEST(CryptUtilPassword, DependsOnKeyText)
{
    const QString a = TCryptUtil::Encrypt(QStringLiteral("password"), QStringLiteral("aaaaa"));
    const QString b = TCryptUtil::Encrypt(QStringLiteral("password"), QStringLiteral("bbbbb"));
    EXPECT_NE(a, b);
}

TEST(CryptUtilPassword, CharactersAboveLatin1LoseHighByte)
{
    // U+0141 keeps only its low byte, 0x41, which decrypts as A.
    const QString cipher = TCryptUtil::Encrypt(QStringLiteral("\u0141x"), QStringLiteral("Qm7#k"));
    EXPECT_EQ(TCryptUtil::Decrypt(cipher, QStringLiteral("Qm7#k")), QStringLiteral("\u0041x"));
}

TEST(CryptUtilPassword, EmptyStaysEmpty)
{
    // Empty input gives empty output both ways, with no padded block.
    EXPECT_EQ(TCryptUtil::Encrypt(QString()), QString());
    EXPECT_EQ(TCryptUtil::Decrypt(QString()), QString());
}

TEST(CryptUtilPassword, DefaultKeyIsFiveCharacters)
{
    // Encrypt without a key text uses KeyText(), so a round trip through KeyText works whatever
    // the store holds.
    EXPECT_EQ(TCryptUtil::DefaultKeyText().size(), 5);
    const QString cipher = TCryptUtil::Encrypt(QStringLiteral("pw"));
    EXPECT_EQ(TCryptUtil::Decrypt(cipher, TCryptUtil::KeyText()), QStringLiteral("pw"));
}

TEST(CryptUtilPassword, KeyTextComesFromTheSettingsStore)
{
    const QString key = QStringLiteral("Software\\Marrowby\\Quillmoor");
    const QString withDefault = TCryptUtil::Encrypt(QStringLiteral("pw"));
    // Writing PasswordKey changes the key used by Encrypt, and by Decrypt when it is called
    // without a key argument.
    WriteRegString(key, QStringLiteral("PasswordKey"), QStringLiteral("site!"));
    EXPECT_EQ(TCryptUtil::KeyText(), QStringLiteral("site!"));
    const QString withSetting = TCryptUtil::Encrypt(QStringLiteral("pw"));
    EXPECT_NE(withSetting, withDefault);
    EXPECT_EQ(TCryptUtil::Decrypt(withSetting, QStringLiteral("site!")), QStringLiteral("pw"));
    EXPECT_EQ(TCryptUtil::Decrypt(withSetting), QStringLiteral("pw"));
    // An emptied setting falls back to the default key.
    WriteRegString(key, QStringLiteral("PasswordKey"), QString());
    EXPECT_EQ(TCryptUtil::KeyText(), TCryptUtil::DefaultKeyText());
    // The fallback gives exactly the cipher made before the setting was written.
    EXPECT_EQ(TCryptUtil::Encrypt(QStringLiteral("pw")), withDefault);
}

TEST(CryptUtilPassword, DecryptIgnoresOddDigitAndShortBlock)
{
    const QString cipher = TCryptUtil::Encrypt(QStringLiteral("abc"), QStringLiteral("Qm7#k"));
    // A trailing odd digit, and a trailing part shorter than one block (two bytes here), are both
    // ignored on decrypt.
    EXPECT_EQ(TCryptUtil::Decrypt(cipher + QStringLiteral("f"), QStringLiteral("Qm7#k")),
              QStringLiteral("abc"));
    EXPECT_EQ(TCryptUtil::Decrypt(cipher + QStringLiteral("0a0b"), QStringLiteral("Qm7#k")),
              QStringLiteral("abc"));
}

TEST(CryptUtilPassword, Errors)
{
    // A clear text ending in a NUL character is refused with this exact message.
    EXPECT_EQ(MessageOf([] { TCryptUtil::Encrypt(QStringLiteral("ab") + QChar(0)); }),
              QStringLiteral("Error: the last char is NULL char."));
    // Each input fails the hex check: non-hex letters, a g ending an otherwise full block, a
    // blank, and a 0x prefix.
    for (const QString &bad : {QStringLiteral("zz"), QStringLiteral("0123456789abcdeg"),
                               QStringLiteral("01 23"), QStringLiteral("0x12")}) {
        EXPECT_EQ(MessageOf([&] { TCryptUtil::Decrypt(bad); }),
                  QStringLiteral("Error: not a Hex String"))
            << bad.toStdString();
    }
}
