// The encryption a SQLite connection asks for.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct sqlite3;

namespace dbc {

class Connection;
class SqlCipherLibrary;

/// What "EncryptionAlgorithm" and "EncryptionKey" ask for, mapped to SQLCipher's ciphers:
///
/// | algorithm     | OpenSSL cipher                  |
/// |---------------|---------------------------------|
/// | "leAES256"    | aes-256-cbc (SQLCipher's own)   |
/// | "leDefault"   | aes-256-cbc, when a key is given |
/// | "leAES128"    | aes-128-cbc                     |
/// | "leAES192"    | aes-192-cbc                     |
/// | "leTripleDES" | des-ede3-cbc                    |
/// | "leBlowfish"  | bf-cbc                          |
/// | "leCast128"   | cast5-cbc                       |
/// | "leRC4"       | rc4                             |
///
/// The key is a passphrase (its UTF-8 bytes) that SQLCipher stretches with PBKDF2; pages carry
/// an HMAC, so a wrong key or a wrong cipher is found on the first read.
class SqliteCipher
{
public:
    /// Nothing for a plain database (no key, and no algorithm or "leDefault"). Otherwise the
    /// cipher, with SQLCipher loaded and the cipher found available; raises a clear `Exception`
    /// for an unknown algorithm, an algorithm without a key, a missing SQLCipher library or a
    /// cipher that OpenSSL does not offer. Touches no file.
    static std::optional<SqliteCipher> fromConnection(const Connection &connection);

    const SqlCipherLibrary &library() const { return *m_library; }
    /// The option value, for messages.
    const QString &algorithm() const { return m_algorithm; }
    /// Keys `db`, just opened with `library()`, and selects the cipher; raises on failure.
    void apply(sqlite3 *db) const;

private:
    SqliteCipher(const SqlCipherLibrary &library, QString algorithm, const char *cipher, QByteArray key);

    const SqlCipherLibrary *m_library;
    QString m_algorithm;
    const char *m_cipher;
    QByteArray m_key;
};

} // namespace dbc
