/*
 * Opens a SQLite connection by setting its cipher and key options and then calling the caller's
 * open function. A file with no password, a file that does not exist or a file with the plain
 * header opens with the plain algorithm and an empty key. Otherwise the password is tried with one
 * named cipher, or with each of Algorithms in order. Each failed attempt's message can be
 * collected, and when every attempt fails the options go back to plain before one combined error
 * is raised.
 */
#include "db/sqlite/USqliteEncryptionTrial.h"

#include "platform/dbc/Connection.h"
#include "util/Exception.h"

#include <QFile>

#include <algorithm>

namespace {

const QString AlgorithmOption = QStringLiteral("EncryptionAlgorithm");
const QString KeyOption = QStringLiteral("EncryptionKey");
const QString PlainAlgorithm = QStringLiteral("leDefault");

// Both options are set before Open, so each attempt opens with its own cipher and key; an
// exception from Open passes to the caller.
void OpenWith(dbc::Connection &Connection, const QString &Algorithm, const QString &Key,
              const TSqliteEncryptionTrial::TConnect &Open)
{
    Connection.specificOptions().setValue(AlgorithmOption, Algorithm);
    Connection.specificOptions().setValue(KeyOption, Key);
    Open();
}

QString Unreadable(const dbc::Connection &Connection, const QStringList &Tried)
{
    return QStringLiteral("Can not open the encrypted SQLite database ") + Connection.database()
           + QStringLiteral(" with the password given (tried: ") + Tried.join(QStringLiteral(", "))
           + QStringLiteral("): either the password is wrong, or the file is encrypted in a way this machine's "
                            "SQLCipher cannot read (files of SQLCipher 4 and later need SQLCipher 4; this program "
                            "reads SQLCipher 3 files).");
}

} // namespace

const QStringList TSqliteEncryptionTrial::Algorithms = {
    QStringLiteral("leTripleDES"), QStringLiteral("leBlowfish"), QStringLiteral("leAES128"),
    QStringLiteral("leAES192"),    QStringLiteral("leAES256"),   QStringLiteral("leCast128"),
    QStringLiteral("leRC4")};

bool TSqliteEncryptionTrial::IsPlainSqliteFile(const QString &FileName)
{
    QFile file(FileName);
    // Compares the first 16 bytes with the header text plus its terminating zero, since the length
    // argument keeps all 16; an unreadable file or one shorter than 16 bytes counts as not plain.
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

QString TSqliteEncryptionTrial::Connect(dbc::Connection &Connection, const QString &Password, const QString &Algorithm,
                                        const TConnect &Open, QStringList *AttemptErrors)
{
    if (AttemptErrors != nullptr)
        AttemptErrors->clear();
    const QString algorithm = Algorithm.trimmed();
    // A file that is not encrypted opens without its key, whatever password came with it; a
    // file that does not exist yet is left to the connection to report or create.
    if (Password.trimmed().isEmpty() || !QFile::exists(Connection.database())
        || IsPlainSqliteFile(Connection.database())) {
        OpenWith(Connection, PlainAlgorithm, QString(), Open);
        return PlainAlgorithm;
    }
    QStringList tried = Algorithms;
    // A named cipher is matched without case, so "leaes256" selects "leAES256". An empty name or
    // "leDefault" keeps the whole list, so an encrypted file is not opened plainly on this path.
    if (!algorithm.isEmpty() && algorithm.compare(PlainAlgorithm, Qt::CaseInsensitive) != 0) {
        const auto known = std::find_if(Algorithms.begin(), Algorithms.end(), [&](const QString &name) {
            return name.compare(algorithm, Qt::CaseInsensitive) == 0;
        });
        // An unknown name is refused before any open is tried.
        if (known == Algorithms.end())
            throw Exception(QStringLiteral("Unknown encryption algorithm \"") + algorithm
                            + QStringLiteral("\"; known: ") + Algorithms.join(QStringLiteral(", ")) + QLatin1Char('.'));
        // The spelling stored in Algorithms is used, not the caller's.
        tried = QStringList{*known};
    }
    // The first cipher whose Open does not throw wins. Only Exception is caught, so any other
    // error ends the trial at once.
    for (const QString &candidate : tried) {
        try {
            OpenWith(Connection, candidate, Password, Open);
            return candidate;
        } catch (const Exception &error) {
            if (AttemptErrors != nullptr)
                AttemptErrors->append(error.message());
        }
    }
    // The key must not stay behind on a connection that did not open.
    Connection.specificOptions().setValue(AlgorithmOption, PlainAlgorithm);
    Connection.specificOptions().setValue(KeyOption, QString());
    // The message lists only the ciphers that were attempted: the one named, or all seven.
    throw Exception(Unreadable(Connection, tried));
}
