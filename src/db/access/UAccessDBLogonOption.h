// Connection parameters of a Microsoft Access database file.
#pragma once

#include "db/UDBLogonOption.h"

// An Access logon: the .mdb or .accdb file, and a user name and password (either may be empty).
class TAccessDBLogonOption : public TDBLogonOption
{
public:
    QString Username;
    QString Database;

    // False with "Please choose Access file." or "File <path> not exists.".
    bool Validate() override;
    // "access_username", "access_password", "access_database" (else "username", "password",
    // "database") and "access_unicode".
    void LoadFromParams(const StringList &params) override;
    QString GetCommandLineOptions() const override;
    void LoadFromConnection(const dbc::Connection &connection) override;
    // Also chooses "DriverVersion": "dvAccdb" for an .accdb file, "dvAuto" otherwise.
    void ApplyToConnection(dbc::Connection &connection) const override;
    QString GetDBType() const override;

protected:
    void ReadRegistryValues(const QString &key) override;
    void WriteRegistryValues(const QString &key) const override;
    void ReadIniValues(const TMyIniFile &ini, const QString &section) override;
    void WriteIniValues(TMyIniFile &ini, const QString &section) const override;
};
