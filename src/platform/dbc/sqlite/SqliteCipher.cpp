#include "SqliteCipher.h"

#include "../Connection.h"
#include "SqlCipherLibrary.h"
#include "util/Exception.h"

#include <cstring>

namespace dbc {

namespace {

const QString DefaultAlgorithm = QStringLiteral("leDefault");
// SQLCipher 3's own cipher; choosing it needs no "PRAGMA cipher", which later SQLCipher
// versions dropped, so such files stay readable there in their version 3 compatibility mode.
const char *const SqlCipherCipher = "aes-256-cbc";

const char *openSslCipher(const QString &algorithm)
{
    static const struct {
        const char *algorithm;
        const char *cipher;
    } ciphers[] = {
        {"leDefault", SqlCipherCipher}, {"leAES256", SqlCipherCipher}, {"leAES128", "aes-128-cbc"},
        {"leAES192", "aes-192-cbc"},    {"leTripleDES", "des-ede3-cbc"}, {"leBlowfish", "bf-cbc"},
        {"leCast128", "cast5-cbc"},     {"leRC4", "rc4"},
    };
    // Names match without regard to case, so "leaes128" selects aes-128-cbc.
    for (const auto &c : ciphers)
        if (algorithm.compare(QLatin1String(c.algorithm), Qt::CaseInsensitive) == 0)
            return c.cipher;
    throw Exception(QStringLiteral("Unknown encryption algorithm \"%1\"; known are leDefault, leTripleDES, "
                                   "leBlowfish, leAES128, leAES192, leAES256, leCast128 and leRC4")
                        .arg(algorithm));
}

} // namespace

std::optional<SqliteCipher> SqliteCipher::fromConnection(const Connection &connection)
{
    QString algorithm = connection.specificOptions().value(QStringLiteral("EncryptionAlgorithm")).trimmed();
    if (algorithm.isEmpty())
        algorithm = DefaultAlgorithm;
    const QString key = connection.specificOptions().value(QStringLiteral("EncryptionKey"));
    // The name is resolved before the key is checked, so an unknown algorithm fails even when no
    // key is given.
    const char *cipher = openSslCipher(algorithm);
    if (key.isEmpty()) {
        // An empty key with the default algorithm asks for a plain database, so nullopt tells the
        // caller to open without SQLCipher.
        if (algorithm.compare(DefaultAlgorithm, Qt::CaseInsensitive) == 0)
            return std::nullopt;
        // Opening without a key would quietly give a plain database where an encrypted one
        // was asked for.
        throw Exception(QStringLiteral("Encryption algorithm \"%1\" needs an encryption key").arg(algorithm));
    }
    // SQLCipher is loaded only once a key is present, so plain databases never need the library.
    const SqlCipherLibrary &library = SqlCipherLibrary::instance();
    // This may load OpenSSL's legacy provider for ciphers such as bf-cbc or rc4.
    if (!library.offersCipher(cipher))
        throw Exception(QStringLiteral("Encryption algorithm \"%1\" cannot be used: the OpenSSL library behind "
                                       "SQLCipher does not offer the cipher %2")
                            .arg(algorithm, QString::fromLatin1(cipher)));
    // The passphrase is passed to SQLCipher as its UTF-8 bytes.
    return SqliteCipher(library, algorithm, cipher, key.toUtf8());
}

SqliteCipher::SqliteCipher(const SqlCipherLibrary &library, QString algorithm, const char *cipher, QByteArray key)
    : m_library(&library), m_algorithm(std::move(algorithm)), m_cipher(cipher), m_key(std::move(key))
{
}

void SqliteCipher::apply(sqlite3 *db) const
{
    const SqliteApi &api = m_library->api();
    if (m_library->key(db, m_key) != SQLITE_OK)
        throw Exception(QString::fromUtf8(api.errmsg(db)));
    if (std::strcmp(m_cipher, SqlCipherCipher) == 0)
        return;
    // The cipher name comes from the fixed table above, never from outside.
    const QByteArray sql = QByteArray("PRAGMA cipher = '") + m_cipher + "'";
    char *error = nullptr;
    if (api.exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : api.errmsg(db));
        // sqlite3_free accepts a null pointer, so this is harmless when the error came from errmsg
        // instead.
        api.free(error);
        throw Exception(message);
    }
}

} // namespace dbc
