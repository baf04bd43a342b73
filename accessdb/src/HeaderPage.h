// Reading the header page (page 0) of an Access file.
#pragma once

#include <accessdb/Database.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace accessdb {

/// The format of the file at path, from its header page's type byte, engine name and version
/// byte. Throws accessdb::Error when the file is too short or not an Access database.
const Format &detectFormat(const std::filesystem::path &path);

/// The database information of an unmasked header page.
DatabaseInfo readHeaderInfo(const Format &format, ByteView page);

} // namespace accessdb
