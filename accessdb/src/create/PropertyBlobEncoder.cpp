/*
 * Encodes a list of text properties as a property blob: a magic number, then a chunk of UTF-16
 * property names and a chunk of values that refer to the names by position. Names and values are
 * collected in two separate buffers and joined at the end.
 */
#include "PropertyBlobEncoder.h"

#include "write/ByteWriter.h"
#include "write/TextEncoder.h"

#include <accessdb/Column.h>

#include <span>

namespace accessdb {

namespace {
constexpr std::uint32_t jet4Magic = 0x0032524Du; // "MR2\0"
constexpr std::uint16_t nameListChunk = 0x80;
constexpr std::uint16_t valueChunk = 0x00;
constexpr std::uint32_t chunkHeaderSize = 6;  // length, type
constexpr std::uint32_t unnamedMapSize = 6;   // its own length, an empty name: the object itself
constexpr std::uint16_t valueHeaderSize = 8;  // length, flags, type, name index, data size

// Each chunk's 32-bit length counts its own 6-byte header plus the body.
void appendChunk(ByteAppender &blob, std::uint16_t type, std::span<const std::uint8_t> body)
{
    blob.u32(static_cast<std::uint32_t>(chunkHeaderSize + body.size()));
    blob.u16(type);
    blob.append(body);
}
} // namespace

Binary encodeProperties(const std::vector<TextProperty> &properties)
{
    ByteAppender names;
    ByteAppender values;
    // The value chunk opens with a 6-byte map header whose empty name marks the values as the
    // object's own.
    values.u32(unnamedMapSize);
    values.u16(0);
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const std::vector<std::uint8_t> name = encodeUtf16(properties[i].name);
        names.u16(static_cast<std::uint16_t>(name.size()));
        names.append(name);
        const std::vector<std::uint8_t> value = encodeUtf16(properties[i].value);
        // Each entry's 16-bit length covers its 8-byte header plus the text. For the value "T",
        // which takes two UTF-16 bytes, that is 10.
        values.u16(static_cast<std::uint16_t>(valueHeaderSize + value.size()));
        values.u8(properties[i].setThroughDdl ? 1 : 0);
        values.u8(static_cast<std::uint8_t>(ColumnType::Text));
        // The name index is the property's position, matching its place in the name chunk.
        values.u16(static_cast<std::uint16_t>(i));
        values.u16(static_cast<std::uint16_t>(value.size()));
        values.append(value);
    }
    ByteAppender blob;
    blob.u32(jet4Magic);
    appendChunk(blob, nameListChunk, names.bytes());
    appendChunk(blob, valueChunk, values.bytes());
    return std::move(blob.bytes());
}

} // namespace accessdb
