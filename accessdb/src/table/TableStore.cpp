/*
 * Stores, reads, changes and deletes the rows of one table on its data pages. RowEncoder turns
 * values into row bytes, RowSpace finds a page whose owner field names the table's definition
 * page, and LongValueRows keeps long values outside the row. A row keeps its first slot for life.
 * When new values no longer fit there, they go to a slot flagged deleted, and the first slot holds
 * an overflow pointer to it, which locate follows. insert and erase keep the definition's row
 * count, and releaseAll gives every page of the table back to the file.
 */
#include "table/TableStore.h"

#include "table/Borrowed.h"
#include "table/DataPage.h"
#include "LongValueLayout.h"
#include "write/ByteWriter.h"

#include <accessdb/UsageMap.h>

#include <algorithm>
#include <array>

namespace accessdb {

namespace {
constexpr std::size_t pointerSize = 4;
constexpr std::uint8_t referenceMapKind = 0x01; // the map's row lists bitmap pages after its kind
constexpr std::uint8_t bitmapPageType = 0x05;

// Gives the four bytes an overflow slot holds, which locate reads back with RowId::fromPointer.
std::array<std::uint8_t, pointerSize> pointerBytes(RowId id)
{
    std::array<std::uint8_t, pointerSize> bytes{};
    ByteWriter(bytes).u32(0, id.pointer());
    return bytes;
}
} // namespace

// The RowSpace owner is definition.firstPage because data pages name their table's definition
// page. The borrowed pointers need the pages and the definition to outlive the decoder and every
// cursor.
TableStore::TableStore(WritablePages &pages, const DatabaseInfo &info, TableDef &definition)
    : pages_(pages), definition_(definition), encoder_(*info.format, definition),
      decoder_(borrowed<PageFile>(pages), borrowed<const TableDef>(definition)), longValues_(pages, definition),
      space_(pages, definition.firstPage, PageMaps{definition.usageMapPointer, definition.freeMapPointer})
{
}

void TableStore::reset()
{
    // Both forget their current pages and pages with room; this must follow any rollback of pages.
    space_.reset();
    longValues_.reset();
}

Cursor TableStore::scan() const
{
    return Cursor(borrowed<PageFile>(pages_), borrowed<const TableDef>(definition_));
}

RowId TableStore::insert(const std::vector<Value> &values)
{
    // encode may store long values through longValues_ before the row itself is placed; row_ is
    // reused by each call.
    encoder_.encode(values, &longValues_, row_);
    const RowId id = space_.place(row_, 0);
    ++definition_.rowCount;
    return id;
}

std::optional<RowId> TableStore::insertInPlace(const std::vector<Value> &values)
{
    // With no long-value store, encode can refuse the row, and then nothing is written.
    // placeOnCurrent writes only to the current page and allocates none.
    if (!encoder_.encode(values, nullptr, row_))
        return std::nullopt;
    const std::optional<RowId> id = space_.placeOnCurrent(row_, 0);
    // The count grows only when a row was written.
    if (id)
        ++definition_.rowCount;
    return id;
}

void TableStore::checkTablePage(RowId id, ByteView page) const
{
    if (!DataPage::belongsTo(page, definition_.firstPage))
        throw Error(pages_.path() + ": table \"" + definition_.name + "\": page " + std::to_string(id.page) +
                    " is not one of its data pages");
}

TableStore::Location TableStore::locate(RowId id)
{
    const auto missing = [&] {
        return Error(pages_.path() + ": table \"" + definition_.name + "\" has no row at page " +
                     std::to_string(id.page) + " slot " + std::to_string(id.row));
    };
    // Page 0 and pages past the file's end hold no rows.
    if (id.page == 0 || id.page >= pages_.pageCount())
        throw missing();
    const PageData page = pages_.page(id.page);
    checkTablePage(id, PageFile::view(page));
    if (id.row >= rowSlotCount(pages_.format(), PageFile::view(page)))
        throw missing();
    const RowSlot slot = rowSlot(pages_.format(), PageFile::view(page), id.row);
    // A deleted slot is either dead or the hidden target of another row's overflow pointer, and
    // neither is a row a caller may address.
    if (slot.deleted)
        throw missing();
    if (!slot.overflow)
        return {id, id, false};
    // The row's values moved to a row flagged deleted (so that scans meet them only through here).
    const RowId data = RowId::fromPointer(slot.bytes.u32(0));
    if (data.page == 0 || data.page >= pages_.pageCount())
        throw missing();
    const PageData target = pages_.page(data.page);
    checkTablePage(data, PageFile::view(target));
    const RowSlot moved = rowSlot(pages_.format(), PageFile::view(target), data.row);
    // The target must be flagged deleted only; a dead target, or one that is itself an overflow
    // pointer, is refused.
    if (!moved.deleted || moved.overflow)
        throw Error(pages_.path() + ": table \"" + definition_.name + "\": the overflow row at page " +
                    std::to_string(id.page) + " slot " + std::to_string(id.row) + " points to no moved row");
    // slot is the id callers hold and data the bytes to decode; the two differ only for a moved
    // row.
    return {id, data, true};
}

std::vector<Value> TableStore::read(RowId id)
{
    const Location where = locate(id);
    const PageData page = pages_.page(where.data.page);
    std::vector<Value> values;
    decoder_.decode(rowSlot(pages_.format(), PageFile::view(page), where.data.row).bytes, where.data, values);
    return values;
}

// Copies, since freeing and placing rows moves the bytes they were read from.
std::vector<TableStore::StoredLongValue> TableStore::longValueFields(const Location &where)
{
    std::vector<StoredLongValue> copies;
    // Without long-value columns there are no fields to copy or free.
    if (!hasLongValues())
        return copies;
    const PageData page = pages_.page(where.data.page);
    const ByteView row = rowSlot(pages_.format(), PageFile::view(page), where.data.row).bytes;
    for (const RowDecoder::LongValueField &stored : decoder_.longValueFields(row, where.data))
        copies.push_back({stored.column, {stored.bytes.data(), stored.bytes.data() + stored.bytes.size()}});
    return copies;
}

void TableStore::freeLongValues(const std::vector<StoredLongValue> &fields)
{
    for (const StoredLongValue &stored : fields)
        if (!stored.kept)
            longValues_.free(ByteView(stored.field.data(), stored.field.size()));
}

namespace {
// Hands the encoder the rows that an unchanged long value has already, where it would store a
// copy: the same value, of the same stored length, in rows of its own.
class KeptLongValues final : public LongValueStore {
public:
    KeptLongValues(LongValueStore &store, const TableDef &table, std::vector<TableStore::StoredLongValue> &old,
                   const std::vector<bool> &unchanged)
        : store_(store), table_(table), old_(old), unchanged_(unchanged)
    {
    }

    LongValueRef store(const Column &column, std::span<const std::uint8_t> bytes) override
    {
        // Only old fields of the same column that the caller marked unchanged qualify, and the
        // first match decides.
        for (TableStore::StoredLongValue &stored : old_) {
            if (table_.columns[stored.column].number != column.number || stored.column >= unchanged_.size() ||
                !unchanged_[stored.column])
                continue;
            const ByteView field(stored.field.data(), stored.field.size());
            const std::uint8_t kind = field.u8(3) & longvalue::kindMask;
            // Inline values have no rows to share, and a different stored length means the bytes
            // changed, so a new copy is stored.
            if (kind == longvalue::inlineKind || (field.u32(0) & longvalue::lengthMask) != bytes.size())
                break;
            // Marking the field kept stops freeLongValues from freeing rows the new row now points
            // to.
            stored.kept = true;
            // The old header's pointer is reused; the flag says whether the value is one row
            // rather than a chain.
            return {field.u32(4), kind == longvalue::singleRowKind};
        }
        return store_.store(column, bytes);
    }

private:
    LongValueStore &store_;
    const TableDef &table_;
    std::vector<TableStore::StoredLongValue> &old_;
    const std::vector<bool> &unchanged_;
};
} // namespace

RowId TableStore::update(RowId id, const std::vector<Value> &values, const std::vector<bool> &unchanged)
{
    const Location where = locate(id);
    // Old fields are copied before anything can move the row's bytes.
    auto oldFields = longValueFields(where);
    KeptLongValues kept(longValues_, definition_, oldFields, unchanged);
    // Encoding before freeing lets unchanged values be marked kept; only unmarked old values are
    // freed afterwards.
    encoder_.encode(values, &kept, row_);
    freeLongValues(oldFields);
    // The id stays valid: move keeps the row's first slot and at most turns it into an overflow
    // pointer.
    move(where, row_);
    return id;
}

void TableStore::kill(RowId id)
{
    DataPage(pages_.format(), *pages_.modify(id.page)).kill(id.row);
    // The killed row's room goes back to RowSpace, so its dead slot number can be reused.
    space_.roomFreed(id.page);
}

// The new bytes go, in order of preference, to the row's own slot, to the slot its values
// already moved to, or to a new slot elsewhere that the row's own slot then points to.
void TableStore::move(const Location &where, const std::vector<std::uint8_t> &row)
{
    const Format &format = pages_.format();
    const std::uint32_t home = where.slot.page;
    // Free space is recorded before the change, to tell afterwards whether the replacement shrank
    // the row.
    const std::size_t homeFree = DataPage(format, *pages_.modify(home)).freeSpace();
    // Flags 0 clear overflowFlag, so an overflow slot becomes the row itself again.
    if (DataPage(format, *pages_.modify(home)).replace(where.slot.row, row, 0)) {
        if (DataPage(format, *pages_.modify(home)).freeSpace() > homeFree)
            space_.roomFreed(home);
        // The values now live in the home slot, so the moved copy is killed.
        if (where.overflow)
            kill(where.data);
        return;
    }
    // Rewrites the moved copy in place, keeping deletedFlag so that scans still pass over it.
    if (where.overflow &&
        DataPage(format, *pages_.modify(where.data.page)).replace(where.data.row, row, DataPage::deletedFlag))
        return;
    // Placing before killing the old moved copy leaves that copy reachable if place throws.
    const RowId target = space_.place(row, DataPage::deletedFlag);
    if (where.overflow)
        kill(where.data);
    // Every row that can grow has variable columns and so at least a pointer's bytes.
    if (!DataPage(format, *pages_.modify(home)).replace(where.slot.row, pointerBytes(target), DataPage::overflowFlag))
        throw Error("internal error: no room for an overflow pointer on page " + std::to_string(home));
    // The home slot now holds only a pointer, so room may have come free on its page.
    space_.roomFreed(home);
}

void TableStore::erase(RowId id)
{
    const Location where = locate(id);
    // Long values are freed first, while the row bytes that point to them still exist.
    freeLongValues(longValueFields(where));
    if (where.overflow)
        kill(where.data);
    kill(where.slot);
    --definition_.rowCount;
}

bool TableStore::hasLongValues() const
{
    return std::any_of(definition_.columns.begin(), definition_.columns.end(),
                       [](const Column &column) { return column.isLongValue(); });
}

void TableStore::releaseAll()
{
    // Long values are found through the rows, so they go before the data pages.
    if (hasLongValues()) {
        std::vector<std::vector<std::uint8_t>> fields;
        // Each scanned row is located so that moved rows yield their moved bytes; the copied
        // fields are moved into the list.
        for (Cursor rows = scan(); rows.next();)
            for (StoredLongValue &stored : longValueFields(locate(rows.rowId())))
                fields.push_back(std::move(stored.field));
        longValues_.releaseAll(fields);
    }
    releaseDataPages();
    releaseMapBitmaps();
    definition_.rowCount = 0;
    // The table's pages are gone, so the remembered current pages and pages with room are dropped.
    reset();
}

// Access leaves pages listed after it freed them, and such a page may serve another object by
// now: only pages that still name the table as their owner go.
void TableStore::releaseDataPages()
{
    std::vector<std::uint32_t> owned;
    // Entries past the file's end are skipped, and the whole list is gathered before any page is
    // released.
    for (UsageMap map(borrowed<PageFile>(pages_), definition_.usageMapPointer); const auto page = map.next();)
        if (*page < pages_.pageCount() && DataPage::belongsTo(PageFile::view(pages_.page(*page)), definition_.firstPage))
            owned.push_back(*page);
    for (const std::uint32_t page : owned)
        pages_.release(page);
}

// A map too wide for its row keeps its bitmap on pages of their own, which only its row names.
void TableStore::releaseMapBitmaps()
{
    // Collects every map the table names: its two data-page maps, one map per real index and two
    // per long-value column.
    std::vector<std::uint32_t> pointers{definition_.usageMapPointer, definition_.freeMapPointer};
    for (const RealIndex &index : definition_.realIndexes)
        pointers.push_back(index.usageMapPointer);
    for (const LongValueColumnMaps &maps : definition_.longValueMaps) {
        pointers.push_back(maps.usageMapPointer);
        pointers.push_back(maps.freeMapPointer);
    }
    std::vector<std::uint32_t> bitmaps;
    for (const std::uint32_t pointer : pointers) {
        const RowId where = RowId::fromPointer(pointer);
        // Pointers to rows that are out of range, missing, deleted, empty or of another map kind
        // lead to no bitmap pages.
        if (where.page == 0 || where.page >= pages_.pageCount())
            continue;
        const PageData page = pages_.page(where.page);
        if (where.row >= rowSlotCount(pages_.format(), PageFile::view(page)))
            continue;
        const RowSlot slot = rowSlot(pages_.format(), PageFile::view(page), where.row);
        if (slot.deleted || slot.bytes.size() == 0 || slot.bytes.u8(0) != referenceMapKind)
            continue;
        // Page numbers follow the kind byte in steps of 4: a 13-byte row holds them at offsets 1,
        // 5 and 9, and the loop stops at 13.
        for (std::size_t at = 1; at + pointerSize <= slot.bytes.size(); at += pointerSize) {
            const std::uint32_t bitmap = slot.bytes.u32(at);
            // Zero entries name no page, and only pages whose type byte marks a bitmap page are
            // released.
            if (bitmap != 0 && bitmap < pages_.pageCount() && (*pages_.page(bitmap))[0] == bitmapPageType)
                bitmaps.push_back(bitmap);
        }
    }
    for (const std::uint32_t page : bitmaps)
        pages_.release(page);
}

} // namespace accessdb
