// Reading the header page (page 0) of an Access file.
#pragma once

#include <accessdb/Database.h>

#include <cstdint>
#include <istream>
#include <string>

namespace accessdb {

/// The format of a database from its header page's type byte, engine name and version byte,
/// read from the start of the stream. Throws accessdb::Error naming the database when it is
/// too short or not an Access database.
const Format &detectFormat(std::istream &in, const std::string &name);

/// The database information of an unmasked header page.
DatabaseInfo readHeaderInfo(const Format &format, ByteView page);

} // namespace accessdb
