// Decoding of the text Access stores: UTF-16, its compressed form, and Jet 3 code-page text.
#pragma once

#include <accessdb/Bytes.h>
#include <accessdb/Format.h>

#include <string>

namespace accessdb {

/// The UTF-8 form of text as the version stores it in rows, long values and names. From Jet 4
/// text is UTF-16LE, or "compressed" when it starts with FF FE: runs of one-byte Latin-1
/// characters and of UTF-16 characters, switched by each 00 byte. Invalid UTF-16 (a lone
/// surrogate, an odd last byte) becomes U+FFFD, never an error. Jet 3 text is in the database's
/// code page; only Windows-1252 is known, so non-ASCII text in another code page throws
/// accessdb::Error rather than being decoded wrongly.
std::string decodeText(const Format &format, ByteView bytes, std::uint16_t codePage = 1252);

/// UTF-16LE bytes as UTF-8.
std::string utf16ToUtf8(ByteView bytes);

/// Windows-1252 bytes as UTF-8.
std::string cp1252ToUtf8(ByteView bytes);

} // namespace accessdb
