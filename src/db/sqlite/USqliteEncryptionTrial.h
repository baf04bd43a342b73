// Finding the cipher that opens an encrypted SQLite file.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace dbc {
class Connection;
}

// SQLite files carry no mark of the cipher that encrypted them, so a password is tried with each
// cipher this program knows until one opens the file. The logon page and the unattended logons
// (command-line parameters, session file sections) connect through this one trial, so a session
// that opened interactively opens the same way from a batch file.
class TSqliteEncryptionTrial
{
public:
    // The ciphers a password is tried with, in the order tried.
    static const QStringList Algorithms;

    // How the connection is opened once its "EncryptionAlgorithm" and "EncryptionKey" options
    // are set (the logon page adds its SSH tunnel; the unattended logons only connect).
    using TConnect = std::function<void()>;

    // Opens the connection's database file with Password. Without a password, or for a file that
    // is not encrypted, the file opens plainly. With Algorithm (one of Algorithms) only that
    // cipher is tried; without one, each in turn. Returns the algorithm that opened the file
    // ("leDefault" for a plain open). When nothing opens it, raises a plain message: the password
    // is wrong, or the file's encryption is one this machine's SQLCipher cannot read.
    // AttemptErrors, when given, receives the failure of each cipher tried.
    static QString Connect(dbc::Connection &Connection, const QString &Password, const QString &Algorithm,
                           const TConnect &Open, QStringList *AttemptErrors = nullptr);

    // Whether the file starts with the header of an unencrypted SQLite database.
    static bool IsPlainSqliteFile(const QString &FileName);
};
