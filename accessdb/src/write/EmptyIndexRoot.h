// The first page of a new index.
#pragma once

#include "storage/WritablePages.h"

#include <cstdint>

namespace accessdb {

/// Allocates the root of a new, empty index of the table: one leaf without entries. Returns its
/// page number.
std::uint32_t newEmptyIndexRoot(WritablePages &pages, std::uint32_t tablePage);

} // namespace accessdb
