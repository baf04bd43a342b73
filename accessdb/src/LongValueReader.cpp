/*
 * Decodes a long value's 12-byte field and gathers its bytes from one of three places: the field
 * itself, one long-value row, or a chain of rows. pointedRow turns a row pointer into the bytes of
 * a live row on its page, and append copies a view onto the end of the output. For chains,
 * ChainParts guards against loops and the last part is cut to the recorded length.
 */
#include "LongValueReader.h"

#include "LongValueLayout.h"

#include <algorithm>

namespace accessdb {

namespace {

using namespace longvalue;

// The row a long-value pointer names; long-value rows are never deleted or overflow rows.
ByteView pointedRow(PageFile &pages, std::uint32_t pointer, PageData &holder)
{
    // The returned view points into holder, so the caller must keep holder alive while it reads
    // the row; the next call replaces the page only after the previous part has been appended.
    const RowId id = RowId::fromPointer(pointer);
    holder = pages.page(id.page);
    const RowSlot slot = rowSlot(pages.format(), PageFile::view(holder), id.row);
    if (slot.deleted)
        throw Error("long value part at page " + std::to_string(id.page) + " row " +
                    std::to_string(id.row) + " is deleted");
    return slot.bytes;
}

void append(Binary &out, ByteView bytes)
{
    out.insert(out.end(), bytes.data(), bytes.data() + bytes.size());
}

} // namespace

Binary readLongValue(PageFile &pages, ByteView field)
{
    if (field.size() < headerSize)
        throw Error("long value header of " + std::to_string(field.size()) + " bytes is too short");
    // The kind bits come from byte 3 and the length from the whole word with its top two bits
    // masked off; for example, bytes 05 00 00 80 give length 5 and the inline kind.
    const std::uint32_t length = field.u32(0) & lengthMask;
    const std::uint8_t kind = field.u8(3) & kindMask;
    const std::uint32_t pointer = field.u32(4);
    Binary out;
    PageData holder;
    switch (kind) {
    case inlineKind:
        append(out, field.sub(headerSize, length));
        return out;
    case singleRowKind: {
        const ByteView row = pointedRow(pages, pointer, holder);
        if (row.size() < length)
            throw Error("long value of " + std::to_string(length) + " bytes is longer than its row");
        append(out, row.sub(0, length));
        return out;
    }
    case chainKind: {
        // The reserve is capped at the file's size, so a corrupt length cannot reserve more than
        // the file could hold; with 100 pages of 4096 bytes the cap is 409600.
        out.reserve(std::min<std::uint64_t>(length, std::uint64_t(pages.pageCount()) * pages.pageSize()));
        ChainParts parts;
        for (std::uint32_t next = pointer; out.size() < length;) {
            if (next == 0)
                throw Error("long value chain ends after " + std::to_string(out.size()) + " of " +
                            std::to_string(length) + " bytes");
            // The pointer is checked before its row is read, so a loop is caught on its first
            // repeat.
            parts.visit(next);
            const ByteView row = pointedRow(pages, next, holder);
            next = row.u32(0);
            const ByteView part = row.from(4);
            // Each row starts with the 4-byte pointer to the next part, and only what the length
            // still needs is taken; for example, with length 5000, 4000 bytes gathered and a
            // 3000-byte part, 1000 bytes are taken.
            append(out, part.sub(0, std::min<std::size_t>(part.size(), length - out.size())));
        }
        return out;
    }
    default:
        throw Error("long value has an unknown kind " + std::to_string(kind));
    }
}

} // namespace accessdb
