// Layout constants of each Access file version.
#pragma once

#include <cstdint>
#include <string_view>

namespace accessdb {

/// The file versions the engine knows, by the version byte of the header page.
enum class FileVersion {
    Jet3,  ///< Access 97 (.mdb, 2 KiB pages, code-page text)
    Jet4,  ///< Access 2000-2003 (.mdb)
    Ace12, ///< Access 2007 (.accdb)
    Ace14, ///< Access 2010 (.accdb)
    Ace15, ///< Access 2013 (.accdb)
    Ace16, ///< Access 2016 (.accdb)
    Ace17, ///< Access 2019 and later (.accdb)
};

/// Offsets and sizes that differ between Jet 3 and the later versions. Everything the reader
/// (and later the writer) needs to know about a version lives here, so that no other code
/// branches on the version number itself.
struct Format {
    FileVersion version;
    std::string_view name;      ///< e.g. "Jet 4"
    std::uint32_t pageSize;
    bool unicodeText;           ///< UTF-16 text (Jet 4 and later); Jet 3 stores code-page text
    bool officeEncryption;      ///< encrypted files use Office crypto, not the Jet RC4 scheme

    // Header page (page 0).
    std::uint32_t headerMaskedSize;  ///< length of the RC4-masked region starting at 0x18
    std::uint32_t passwordSize;      ///< bytes of the password field at 0x42
    std::uint32_t sortOrderOffset;   ///< offset of the default sort order
    std::uint32_t creationDateOffset;///< 0 when the version has none

    // Data pages.
    std::uint32_t dataRowCountOffset;  ///< row count; the row offset table follows it
    std::uint32_t rowCountFieldSize;   ///< bytes of a row's column count / var column count

    // Table definition pages.
    std::uint32_t tdefRowCountOffset;
    std::uint32_t tdefAutoNumberOffset;
    std::uint32_t tdefTableTypeOffset;
    std::uint32_t tdefVarColumnCountOffset;
    std::uint32_t tdefColumnCountOffset;
    std::uint32_t tdefLogicalIndexCountOffset;
    std::uint32_t tdefRealIndexCountOffset;
    std::uint32_t tdefUsageMapOffset;
    std::uint32_t tdefFreeMapOffset;
    std::uint32_t tdefRealIndexStart;       ///< first real index entry (row counts)
    std::uint32_t tdefRealIndexEntrySize;
    std::uint32_t tdefContinuationHeader;   ///< header bytes skipped on continuation pages

    // Column definitions inside the table definition.
    std::uint32_t columnEntrySize;
    std::uint32_t columnNumberOffset;
    std::uint32_t columnVarIndexOffset;
    std::uint32_t columnPrecisionOffset;
    std::uint32_t columnScaleOffset;
    std::uint32_t columnComplexIdOffset;    ///< 0 when the version has no complex columns
    std::uint32_t columnFlagsOffset;
    std::uint32_t columnExtFlagsOffset;     ///< 0 when the version has no extended flags
    std::uint32_t columnFixedOffsetOffset;
    std::uint32_t columnLengthOffset;
    std::uint32_t nameLengthSize;           ///< bytes of an object name's length prefix

    // Index definitions inside the table definition.
    std::uint32_t realIndexDefSize;
    std::uint32_t realIndexSkipBefore;      ///< unknown bytes before the column slots
    std::uint32_t logicalIndexDefSize;
    std::uint32_t logicalIndexSkipBefore;

    /// The format of a header page's version byte; nullptr for an unknown version.
    static const Format *forVersionByte(std::uint8_t versionByte);
};

} // namespace accessdb
