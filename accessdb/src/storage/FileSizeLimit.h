// The largest file the Access formats allow.
#pragma once

#include <accessdb/Format.h>

#include <cstdint>

namespace accessdb {

/// Access refuses a database past 2 GB (Access 97: 1 GB). The last whole page below 2 GiB is the
/// end: readers that load a file into one buffer (Node's, under mdb-reader) take at most 2^31 - 1
/// bytes, and Jackcess takes no page past 2^31.
inline std::uint64_t maxFileSize(const Format &format)
{
    const std::uint64_t limit = format.version == FileVersion::Jet3 ? std::uint64_t(1) << 30 : std::uint64_t(1) << 31;
    return limit - format.pageSize;
}

/// The limit as the messages name it.
inline const char *fileSizeLimitText(const Format &format)
{
    return format.version == FileVersion::Jet3 ? "1 GB" : "2 GB";
}

} // namespace accessdb
