// Objects that hold provider resources of a connection.
#pragma once

namespace dbc {

/// Something bound to a connection that holds statements of its open session (queries). The
/// connection tells it before the session goes away, and when the connection itself is
/// destroyed, so that no statement outlives its database.
class ConnectionClient
{
public:
    /// The session is about to close: release every statement prepared in it.
    virtual void releaseSession() = 0;
    /// The connection is being destroyed: forget it.
    virtual void connectionDestroyed() = 0;

protected:
    ~ConnectionClient() = default;
};

} // namespace dbc
