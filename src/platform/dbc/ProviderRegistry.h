// The providers this build knows.
#pragma once


#include <memory>

namespace dbc {

class Connection;
class ProviderSession;

/// Opens a database with the provider a connection names.
class ProviderRegistry
{
public:
    /// Opens the connection's database with its provider (names compared without regard to
    /// case); an unknown provider raises "Unknown provider: " + name.
    static std::unique_ptr<ProviderSession> open(const Connection &connection);
};

} // namespace dbc
