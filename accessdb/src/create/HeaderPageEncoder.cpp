/*
 * Writes a new database's header fields into a page buffer the caller supplies, at the offsets
 * that the header constants and the Format give. The password field is padded to its full size and
 * masked with the creation date.
 */
#include "HeaderPageEncoder.h"

#include "HeaderPage.h"

#include "write/ByteWriter.h"
#include "write/TextEncoder.h"

#include <bit>
#include <cstring>

namespace accessdb {

using namespace header;

namespace {
constexpr std::uint8_t pageSignature = 0x01;

// Maps the file version to the byte written in the header; any version not listed throws.
std::uint8_t versionByte(FileVersion version)
{
    switch (version) {
    case FileVersion::Jet4: return 0x01;
    case FileVersion::Ace12: return 0x02;
    case FileVersion::Ace14: return 0x03;
    case FileVersion::Ace15: return 0x04;
    case FileVersion::Ace16: return 0x05;
    case FileVersion::Ace17: return 0x06;
    default: throw Error("creating " + std::string("Jet 3") + " databases is not supported");
    }
}
} // namespace

void encodeHeaderPage(const DatabaseInfo &info, std::span<std::uint8_t> page)
{
    const Format &format = *info.format;
    ByteWriter writer(page);
    writer.u8(1, pageSignature);
    // The engine name follows whether the format uses Office encryption, not the version itself.
    const std::string_view engine = format.officeEncryption ? aceEngine : jetEngine;
    writer.bytes(engineNameOffset, std::span(reinterpret_cast<const std::uint8_t *>(engine.data()), engine.size()));
    writer.u8(versionOffset, versionByte(format.version));
    writer.u16(codePageOffset, info.codePage);
    writer.u32(databaseKeyOffset, info.databaseKey);

    std::vector<std::uint8_t> password = encodeUtf16(info.password);
    // passwordSize counts bytes of UTF-16, so the message halves it. A shorter password is padded
    // with zeros to the full field.
    if (password.size() > format.passwordSize)
        throw Error("the database password is longer than " + std::to_string(format.passwordSize / 2) + " characters");
    password.resize(format.passwordSize, 0);
    const double created = info.creationDate.value_or(0.0);
    // The mask is the integer part of the creation date as 32 bits. Byte i of the field is XORed
    // with byte i mod 4 of the mask, low byte first, so the zero padding is masked too.
    const auto mask = static_cast<std::uint32_t>(static_cast<std::int32_t>(created));
    for (std::size_t i = 0; i < password.size(); ++i)
        password[i] ^= static_cast<std::uint8_t>(mask >> (8 * (i % 4)));
    writer.bytes(passwordOffset, password);

    writer.u16(format.sortOrderOffset, info.sortOrder);
    // The sort order version sits three bytes past the sort order.
    writer.u8(format.sortOrderOffset + 3, info.sortOrderVersion);
    writer.u64(format.creationDateOffset, std::bit_cast<std::uint64_t>(created));
}

} // namespace accessdb
