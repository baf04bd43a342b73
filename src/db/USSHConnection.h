// The SSH tunnel object of a database side.
#pragma once

#include "util/UObject.h"

#include <QString>

// Forwards a local port over SSH to the database port of the SSH host. Both database kinds of
// this program are files, which no tunnel can reach; the object carries a stored logon's tunnel
// parameters, and opening a tunnel is refused with a clear error.
class TSSHConnection : public TObject
{
public:
    QString Host;
    int Port = 22;
    QString UserName;
    QString Password;
    // Local end of the tunnel.
    int LocalPort = 4217;
    // The database port at the far end.
    int DestPort = 0;

    // Raises: tunnels are not available in this build.
    void Open();
    // Nothing to close while no tunnel can be opened.
    void Close();
    bool IsActive() const;
};
