// SQLCipher, the SQLite library with page encryption, loaded beside the linked SQLite library.
#pragma once

#include "SqliteApi.h"

#include <QByteArray>

#include <memory>

namespace dbc {

/// SQLCipher (3.x, the Debian package libsqlcipher0) opened with dlopen at first use. Its
/// functions carry the same names as the linked SQLite library's, so it is opened with its
/// symbols kept local and bound within itself (RTLD_DEEPBIND): both libraries then work side by
/// side in one process, and only encrypted databases pay for SQLCipher's older SQLite. Windows
/// builds have no such loading and refuse encrypted databases.
class SqlCipherLibrary
{
public:
    /// The library of the running system, loaded on first success and kept for the life of the
    /// process; raises an `Exception` naming what is missing when it cannot be loaded.
    static const SqlCipherLibrary &instance();
    /// Loads the library `fileName` and resolves every function the provider needs; raises an
    /// `Exception` naming the library or the function that is missing.
    static std::unique_ptr<SqlCipherLibrary> load(const char *fileName);

    const SqliteApi &api() const { return m_api; }
    /// Gives a newly opened database its passphrase; SQLCipher stretches it into the key.
    int key(sqlite3 *db, const QByteArray &passphrase) const;
    /// Whether the OpenSSL library behind SQLCipher offers `cipher` (an OpenSSL cipher name).
    /// OpenSSL 3 keeps old ciphers (Blowfish, CAST5, RC4) in its "legacy" provider, which is
    /// not active by default; it is loaded, beside the default provider, when such a cipher is
    /// asked for. SQLCipher 3 does not check its cipher calls: without this test it would write
    /// pages that no key can read.
    bool offersCipher(const char *cipher) const;

private:
    using KeyFunction = int (*)(sqlite3 *, const void *, int);
    using FetchCipher = void *(*)(void *context, const char *name, const char *properties);
    using FreeCipher = void (*)(void *cipher);
    using LoadProvider = void *(*)(void *context, const char *name, int keepFallbacks);

    SqlCipherLibrary() = default;
    bool canFetch(const char *cipher) const;

    SqliteApi m_api;
    KeyFunction m_key = nullptr;
    FetchCipher m_fetchCipher = nullptr;
    FreeCipher m_freeCipher = nullptr;
    LoadProvider m_loadProvider = nullptr;
};

} // namespace dbc
