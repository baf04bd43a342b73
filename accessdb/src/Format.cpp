#include <accessdb/Format.h>

namespace accessdb {
namespace {

constexpr Format jet3{
    .version = FileVersion::Jet3, .name = "Jet 3", .pageSize = 2048, .unicodeText = false,
    .officeEncryption = false,
    .headerMaskedSize = 126, .passwordSize = 20, .sortOrderOffset = 0x3A, .creationDateOffset = 0,
    .dataRowCountOffset = 8, .rowCountFieldSize = 1,
    .tdefRowCountOffset = 12, .tdefAutoNumberOffset = 16, .tdefTableTypeOffset = 20,
    .tdefVarColumnCountOffset = 23, .tdefColumnCountOffset = 25,
    .tdefLogicalIndexCountOffset = 27, .tdefRealIndexCountOffset = 31, .tdefUsageMapOffset = 35,
    .tdefFreeMapOffset = 39, .tdefRealIndexStart = 43, .tdefRealIndexEntrySize = 8,
    .tdefContinuationHeader = 8,
    .columnEntrySize = 18, .columnNumberOffset = 1, .columnVarIndexOffset = 3,
    .columnPrecisionOffset = 11, .columnScaleOffset = 12, .columnComplexIdOffset = 0,
    .columnFlagsOffset = 13, .columnExtFlagsOffset = 0, .columnFixedOffsetOffset = 14,
    .columnLengthOffset = 16, .nameLengthSize = 1,
    .realIndexDefSize = 39, .realIndexSkipBefore = 0, .logicalIndexDefSize = 20,
    .logicalIndexSkipBefore = 0,
};

constexpr Format jet4{
    .version = FileVersion::Jet4, .name = "Jet 4", .pageSize = 4096, .unicodeText = true,
    .officeEncryption = false,
    .headerMaskedSize = 128, .passwordSize = 40, .sortOrderOffset = 0x6E, .creationDateOffset = 0x72,
    .dataRowCountOffset = 12, .rowCountFieldSize = 2,
    .tdefRowCountOffset = 16, .tdefAutoNumberOffset = 20, .tdefTableTypeOffset = 40,
    .tdefVarColumnCountOffset = 43, .tdefColumnCountOffset = 45,
    .tdefLogicalIndexCountOffset = 47, .tdefRealIndexCountOffset = 51, .tdefUsageMapOffset = 55,
    .tdefFreeMapOffset = 59, .tdefRealIndexStart = 63, .tdefRealIndexEntrySize = 12,
    .tdefContinuationHeader = 8,
    .columnEntrySize = 25, .columnNumberOffset = 5, .columnVarIndexOffset = 7,
    .columnPrecisionOffset = 11, .columnScaleOffset = 12, .columnComplexIdOffset = 11,
    .columnFlagsOffset = 15, .columnExtFlagsOffset = 16, .columnFixedOffsetOffset = 21,
    .columnLengthOffset = 23, .nameLengthSize = 2,
    .realIndexDefSize = 52, .realIndexSkipBefore = 4, .logicalIndexDefSize = 28,
    .logicalIndexSkipBefore = 4,
};

// The ACE versions share Jet 4's layout; they differ in encryption and in the features
// (complex columns, calculated columns, new types) that their files may contain.
constexpr Format ace(FileVersion version, std::string_view name)
{
    Format format = jet4;
    format.version = version;
    format.name = name;
    format.officeEncryption = true;
    return format;
}

constexpr Format ace12 = ace(FileVersion::Ace12, "ACE 12");
constexpr Format ace14 = ace(FileVersion::Ace14, "ACE 14");
constexpr Format ace15 = ace(FileVersion::Ace15, "ACE 15");
constexpr Format ace16 = ace(FileVersion::Ace16, "ACE 16");
constexpr Format ace17 = ace(FileVersion::Ace17, "ACE 17");

} // namespace

const Format *Format::forVersionByte(std::uint8_t versionByte)
{
    switch (versionByte) {
    case 0x00: return &jet3;
    case 0x01: return &jet4;
    case 0x02: return &ace12;
    case 0x03: return &ace14;
    case 0x04: return &ace15;
    case 0x05: return &ace16;
    case 0x06: return &ace17;
    default: return nullptr;
    }
}

} // namespace accessdb
