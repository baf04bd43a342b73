// Reading Memo and OLE Object values, which live inline or in rows of their own.
#pragma once

#include <accessdb/PageFile.h>
#include <accessdb/Value.h>

namespace accessdb {

/// The bytes of a long value from its 12-byte field header: a 30-bit length and a kind (inline
/// after the header, one row elsewhere, or a chain of rows each starting with the pointer to the
/// next), a row pointer, and 4 unused bytes. Throws accessdb::Error when the header, a pointer or
/// the chain is corrupt; a chain never yields more than the stated length.
Binary readLongValue(PageFile &pages, ByteView field);

} // namespace accessdb
