// The SSH tunnel part of a logon.
#pragma once

#include "util/UObject.h"

#include <QString>

// Server, account and stored-password flags of the SSH tunnel a logon may go through. Stored
// with the logon it belongs to (see TDBLogonOption); the password is enciphered the same way.
class TSSHConnectionOption : public TObject
{
public:
    QString Host;
    int Port = 22;
    QString UserName;
    bool SavePassword = false;
    QString Password;
    bool PasswordEncrypted = false;
};
