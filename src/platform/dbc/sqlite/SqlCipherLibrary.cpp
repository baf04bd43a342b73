#include "SqlCipherLibrary.h"

#include "util/Exception.h"

#include <mutex>

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace dbc {

namespace {

const char *const LibraryFile = "libsqlcipher.so.0";

} // namespace

const SqlCipherLibrary &SqlCipherLibrary::instance()
{
    // A failed load is tried again next time: the package may have been installed meanwhile.
    static std::mutex mutex;
    static std::unique_ptr<SqlCipherLibrary> library;
    const std::lock_guard<std::mutex> lock(mutex);
    if (!library)
        library = load(LibraryFile);
    return *library;
}

int SqlCipherLibrary::key(sqlite3 *db, const QByteArray &passphrase) const
{
    return m_key(db, passphrase.constData(), static_cast<int>(passphrase.size()));
}

bool SqlCipherLibrary::offersCipher(const char *cipher) const
{
    if (canFetch(cipher))
        return true;
    // Keeping the fallbacks leaves the default provider active next to the legacy one.
    return m_loadProvider(nullptr, "legacy", 1) && canFetch(cipher);
}

bool SqlCipherLibrary::canFetch(const char *cipher) const
{
    void *found = m_fetchCipher(nullptr, cipher, nullptr);
    m_freeCipher(found);
    return found != nullptr;
}

#ifdef _WIN32

std::unique_ptr<SqlCipherLibrary> SqlCipherLibrary::load(const char *)
{
    throw Exception(QStringLiteral("Encrypted SQLite databases are not supported on Windows by this build"));
}

#else

namespace {

struct Handle
{
    void *library;
    QString fileName;

    template <typename Function>
    void resolve(Function &function, const char *name) const
    {
        // Looked up in the library and the libraries it depends on (OpenSSL's libcrypto).
        void *address = dlsym(library, name);
        if (!address)
            throw Exception(QStringLiteral("The SQLCipher library %1 has no function %2, so encrypted SQLite "
                                           "databases cannot be opened")
                                .arg(fileName, QString::fromLatin1(name)));
        function = reinterpret_cast<Function>(address);
    }
};

} // namespace

std::unique_ptr<SqlCipherLibrary> SqlCipherLibrary::load(const char *fileName)
{
    // Without RTLD_DEEPBIND, SQLCipher's calls of its own exported functions would reach the
    // linked SQLite library of the same names.
    void *library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    if (!library)
        throw Exception(QStringLiteral("Encrypted SQLite databases need the SQLCipher library %1 (Debian package "
                                       "libsqlcipher0), which could not be loaded: %2")
                            .arg(QString::fromLocal8Bit(fileName), QString::fromLocal8Bit(dlerror())));
    const Handle handle{library, QString::fromLocal8Bit(fileName)};
    std::unique_ptr<SqlCipherLibrary> loaded(new SqlCipherLibrary);
    try {
#define QM_SQLITE_RESOLVE(name) handle.resolve(loaded->m_api.name, "sqlite3_" #name);
        QM_SQLITE_FUNCTIONS(QM_SQLITE_RESOLVE)
#undef QM_SQLITE_RESOLVE
        handle.resolve(loaded->m_key, "sqlite3_key");
        handle.resolve(loaded->m_fetchCipher, "EVP_CIPHER_fetch");
        handle.resolve(loaded->m_freeCipher, "EVP_CIPHER_free");
        handle.resolve(loaded->m_loadProvider, "OSSL_PROVIDER_try_load");
    } catch (const Exception &) {
        dlclose(library);
        throw;
    }
    // The library stays loaded for good: the function table points into it.
    return loaded;
}

#endif

} // namespace dbc
