// Connection parameters of a SQLite database file.
#pragma once

#include "db/UDBLogonOption.h"

// A SQLite logon: the database file and its password (for encrypted files).
class TSqliteDBLogonOption : public TDBLogonOption
{
public:
    QString Database;
    // The cipher of an encrypted file ("leAES256"...); empty: found by trying each in turn.
    QString EncryptionAlgorithm;

    // False with "Please choose Sqlite file." or "File <path> not exists.".
    bool Validate() override;
    // "sqlite_database" (else "database"), "sqlite_password" (else "password"), "sqlite_unicode",
    // "sqlite_encryption".
    void LoadFromParams(const StringList &params) override;
    QString GetCommandLineOptions() const override;
    void LoadFromConnection(const dbc::Connection &connection) override;
    void ApplyToConnection(dbc::Connection &connection) const override;
    QString GetDBType() const override;
    // The file is opened by the SQLite library itself and dates stay the stored text.
    void PrepareConnection(dbc::Connection &connection) const override;
    // The same cipher trial as the logon page; an EncryptionAlgorithm skips it.
    void Connect(dbc::Connection &connection) override;

protected:
    void ReadRegistryValues(const QString &key) override;
    void WriteRegistryValues(const QString &key) const override;
    void ReadIniValues(const TMyIniFile &ini, const QString &section) override;
    void WriteIniValues(TMyIniFile &ini, const QString &section) const override;
};
