// Reading the header page (page 0) of an Access file.
#pragma once

#include <accessdb/Database.h>

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace accessdb {

/// Where the header page keeps the fields that are the same in every version (the others are
/// in Format), shared by the reader and the creator of new databases.
namespace header {
constexpr std::size_t engineNameOffset = 4;
constexpr std::size_t versionOffset = 0x14;
constexpr std::size_t codePageOffset = 0x3C;
constexpr std::size_t databaseKeyOffset = 0x3E;
constexpr std::size_t passwordOffset = 0x42;
constexpr std::string_view jetEngine = "Standard Jet DB";
constexpr std::string_view aceEngine = "Standard ACE DB";
} // namespace header

/// The format of a database from its header page's type byte, engine name and version byte,
/// read from the start of the stream. Throws accessdb::Error naming the database when it is
/// too short or not an Access database.
const Format &detectFormat(std::istream &in, const std::string &name);

/// The database information of an unmasked header page.
DatabaseInfo readHeaderInfo(const Format &format, ByteView page);

} // namespace accessdb
