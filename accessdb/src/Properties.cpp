/*
 * Parses an object's property blob, which is a 4-byte magic value followed by chunks, each with a
 * 32-bit length and a 16-bit type. A name-list chunk replaces the current list of property names.
 * Every other chunk is a block of values whose entries refer to that list by index, so a name list
 * must come before the values that use it. Value blocks with the same map name are merged into one
 * PropertyMap. The lookups then return the first map or property whose name matches, ignoring
 * case.
 */
#include <accessdb/Properties.h>

#include <accessdb/Column.h>

#include "FieldDecoder.h"
#include "NameCompare.h"
#include "TextCodec.h"

#include <algorithm>

namespace accessdb {

namespace {

constexpr std::uint16_t nameListChunk = 0x80;
// The length counts these 6 header bytes too.
constexpr std::size_t chunkHeaderSize = 6;  // length, type
// These are a 16-bit entry length, an 8-bit flags byte, an 8-bit type, a 16-bit name index and a
// 16-bit data size.
constexpr std::size_t valueHeaderSize = 8;  // length, flags, type, name index, data size

// Property names are stored uncompressed in the version's text encoding.
std::string readName(const Format &format, ByteView bytes, std::size_t &at)
{
    // For example, a stored length of 8 reads 8 bytes of text and moves at forward by 10.
    const std::uint16_t length = bytes.u16(at);
    const ByteView raw = bytes.sub(at + 2, length);
    at += 2 + std::size_t(length);
    return format.unicodeText ? utf16ToUtf8(raw) : cp1252ToUtf8(raw);
}

Value readValue(const Format &format, std::uint8_t typeCode, ByteView data)
{
    // A Boolean is one byte; empty data reads as false.
    if (typeCode == static_cast<std::uint8_t>(ColumnType::Boolean))
        return data.size() > 0 && data.u8(0) != 0;
    // Long types are stored in place here: Memo as text, OLE Object as bytes.
    if (typeCode == static_cast<std::uint8_t>(ColumnType::Memo))
        typeCode = static_cast<std::uint8_t>(ColumnType::Text);
    // OLE Object, Complex and unknown type codes are all decoded as raw bytes.
    if (typeCode == static_cast<std::uint8_t>(ColumnType::Ole) || !isKnownColumnType(typeCode) ||
        typeCode == static_cast<std::uint8_t>(ColumnType::Complex))
        typeCode = static_cast<std::uint8_t>(ColumnType::Binary);
    // A local Column that carries only a name and the type code lets decodeStoredValue decode the
    // bytes as a column of that type.
    Column column;
    column.name = "property";
    column.typeCode = typeCode;
    return decodeStoredValue(format, column, data);
}

// A block of 4 or more bytes starts with the 32-bit size of its name section, and the values start
// right after it. A section of 6 bytes or less has no room for name characters, so the map stays
// unnamed. A block under 4 bytes has no name section, and its values start at 0.
PropertyMap readValues(const Format &format, ByteView block, const std::vector<std::string> &names)
{
    PropertyMap map;
    std::size_t at = 0;
    if (block.size() >= 4) {
        const std::uint32_t nameBlock = block.u32(0);
        if (nameBlock > 6) {
            std::size_t nameAt = 4;
            map.name = readName(format, block, nameAt);
        }
        at = nameBlock;
    }
    while (at < block.size()) {
        const std::uint16_t length = block.u16(at);
        // Requiring at least 8 bytes also means at always moves forward, so the loop ends.
        if (length < valueHeaderSize)
            throw Error("a property value of " + std::to_string(length) + " bytes is too short");
        const ByteView entry = block.sub(at, length);
        Property property;
        property.flags = entry.u8(2);
        property.typeCode = entry.u8(3);
        const std::uint16_t nameIndex = entry.u16(4);
        // The index refers to the most recent name list in the blob.
        if (nameIndex >= names.size())
            throw Error("a property refers to name " + std::to_string(nameIndex) + " of " +
                        std::to_string(names.size()));
        property.name = names[nameIndex];
        // The data starts after the 8-byte header, and its size is the 16-bit field at offset 6,
        // not the entry length.
        property.value = readValue(format, property.typeCode, entry.sub(valueHeaderSize, entry.u16(6)));
        map.properties.push_back(std::move(property));
        at += length;
    }
    return map;
}

} // namespace

// Returns the first property whose name matches, ignoring ASCII case, or nullptr when none does.
const Property *PropertyMap::find(std::string_view propertyName) const
{
    for (const Property &property : properties)
        if (namesEqual(property.name, propertyName))
            return &property;
    return nullptr;
}

const PropertyMap *ObjectProperties::map(std::string_view name) const
{
    for (const PropertyMap &m : maps)
        if (namesEqual(m.name, name))
            return &m;
    return nullptr;
}

// An empty blob gives an empty result, and any other blob must start with one of the two accepted
// magic values.
ObjectProperties parseProperties(const Format &format, ByteView blob)
{
    ObjectProperties result;
    if (blob.empty())
        return result;
    // "MR2\0" from Jet 4 on, "KKD\0" in Jet 3.
    const std::uint32_t magic = blob.u32(0);
    if (magic != 0x0032524Du && magic != 0x00444B4Bu)
        throw Error("the property blob has an unknown header");
    std::vector<std::string> names;
    for (std::size_t at = 4; at < blob.size();) {
        const std::uint32_t length = blob.u32(at);
        // A length of at least 6 keeps the subtraction below from wrapping and makes sure at
        // always moves forward.
        if (length < chunkHeaderSize)
            throw Error("a property chunk of " + std::to_string(length) + " bytes is too short");
        const std::uint16_t type = blob.u16(at + 4);
        const ByteView chunk = blob.sub(at + chunkHeaderSize, length - chunkHeaderSize);
        if (type == nameListChunk) {
            // A new name list replaces the old one; value chunks after it use only the new names.
            names.clear();
            for (std::size_t nameAt = 0; nameAt < chunk.size();)
                names.push_back(readName(format, chunk, nameAt));
        } else {
            // An object's properties may come in several chunks under the same name.
            PropertyMap map = readValues(format, chunk, names);
            // Names are matched ignoring case. Maps keep the order in which their names first
            // appear, and later properties are added after the earlier ones.
            auto same = std::find_if(result.maps.begin(), result.maps.end(),
                                     [&map](const PropertyMap &m) { return namesEqual(m.name, map.name); });
            if (same == result.maps.end())
                result.maps.push_back(std::move(map));
            else
                same->properties.insert(same->properties.end(), map.properties.begin(), map.properties.end());
        }
        at += length;
    }
    return result;
}

} // namespace accessdb
