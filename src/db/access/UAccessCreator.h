// Creation of a new, empty Access database file.
#pragma once

#include "util/StringList.h"
#include "util/UObject.h"

#include <QString>

// What a connection string asks the engine to create.
struct TAccessCreateSettings
{
    QString FileName;
    QString UserName;
    QString Password;
    // ACE 12 (.accdb) rather than Jet 4 (.mdb).
    bool Accdb = false;
};

// Makes the Access file a logon names when it does not exist yet: an .accdb file in the ACE 12
// format, any other name in the Jet 4 format, protected by Password when one is given.
class TAccessCreator : public TObject
{
public:
    QString FileName;
    QString UserName;
    QString Password;

    // "Provider=Microsoft.ACE.OLEDB.12.0;" (.accdb) or "Provider=Microsoft.Jet.OLEDB.4.0;", then
    // "Data Source=" + file, and with a password ";User ID=" + user + ";Jet OLEDB:Database
    // Password=" + password. A value holding ";", a quote or outer blanks is enclosed in double
    // quotes (inner ones doubled), so no value can add or change a setting.
    QString GetConnectionString() const;

    // The settings of a connection string as name=value pairs, quoted values unquoted.
    static StringList ParseConnectionString(const QString &connectionString);
    // File, credentials and format read back from a connection string; raises when it names no
    // "Data Source" or a provider other than Jet 4 and ACE 12.
    static TAccessCreateSettings ReadConnectionString(const QString &connectionString);

    // Creates the empty database file (ACE 12 for .accdb, Jet 4 otherwise) with the password as
    // database password. An existing file is never replaced. A failure raises its message
    // followed by "  Access file: " + FileName.
    void CreateDatabase();
};
