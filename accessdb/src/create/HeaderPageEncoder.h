// The header page (page 0) of a new database.
#pragma once

#include <accessdb/Database.h>

#include <cstdint>
#include <span>
#include <string>

namespace accessdb {

/// Fills an unmasked header page: signature, engine name, version, code page, the password
/// field (masked with the creation date, as Jet 4 does even without a password), the default
/// sort order and the creation date. Throws accessdb::Error for a password that does not fit.
void encodeHeaderPage(const DatabaseInfo &info, std::span<std::uint8_t> page);

} // namespace accessdb
