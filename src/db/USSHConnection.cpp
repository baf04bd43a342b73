#include "db/USSHConnection.h"

#include "util/Exception.h"

void TSSHConnection::Open()
{
    throw Exception(QStringLiteral("Can not use SSH tunneling: SSH tunnels are not available yet."));
}

void TSSHConnection::Close()
{
}

bool TSSHConnection::IsActive() const
{
    return false;
}
