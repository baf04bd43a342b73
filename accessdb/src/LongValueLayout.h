// How a long value (Memo, OLE Object) is recorded: the 12-byte field in its row and the rows on
// long-value pages that hold it. Readers and writers share these facts.
#pragma once

#include <accessdb/Error.h>
#include <accessdb/PageFile.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>

namespace accessdb::longvalue {

/// Size of the field in the row: length and kind, row pointer, 4 unused bytes.
constexpr std::size_t headerSize = 12;
/// The length's bits of the first word; its top two bits give the kind.
constexpr std::uint32_t lengthMask = 0x3FFFFFFF;
constexpr std::uint8_t kindMask = 0xC0;
/// The value follows the field in the row itself.
constexpr std::uint8_t inlineKind = 0x80;
/// One long-value row holds the whole value.
constexpr std::uint8_t singleRowKind = 0x40;
/// A chain of rows, each starting with the pointer to the next.
constexpr std::uint8_t chainKind = 0x00;

/// The parts of a chain met so far: a chain that comes back to a part would repeat content for
/// as long as its recorded length asks (or free a row twice), so that is damage.
class ChainParts {
public:
    /// Throws accessdb::Error when the part was met before.
    void visit(std::uint32_t pointer)
    {
        if (!seen_.insert(pointer).second) {
            const RowId id = RowId::fromPointer(pointer);
            throw Error("long value chain loops back to page " + std::to_string(id.page) + " row " + std::to_string(id.row));
        }
    }

private:
    std::unordered_set<std::uint32_t> seen_;
};

} // namespace accessdb::longvalue
