#include <accessdb/Cursor.h>
#include <accessdb/UsageMap.h>

#include "RowDecoder.h"

#include <string_view>

namespace accessdb {

namespace {
constexpr std::uint8_t dataPageType = 0x01;
} // namespace

Cursor::Cursor(std::shared_ptr<PageFile> pages, std::shared_ptr<const TableDef> table)
    : pages_(std::move(pages)), table_(std::move(table)),
      decoder_(std::make_unique<RowDecoder>(pages_, table_))
{
}

Cursor::~Cursor() = default;
Cursor::Cursor(Cursor &&) noexcept = default;
Cursor &Cursor::operator=(Cursor &&) noexcept = default;

// Moves to the next data page of the table; false at the end. Pages the map lists that are not
// (or no longer) this table's data pages are passed over, as Access does.
bool Cursor::nextPage()
{
    if (!started_) {
        started_ = true;
        map_ = std::make_unique<UsageMap>(pages_, table_->usageMapPointer);
    }
    while (auto number = map_->next()) {
        if (*number >= pages_->pageCount())
            throw Error(pages_->path() + ": table \"" + table_->name + "\" lists page " +
                        std::to_string(*number) + " beyond the end of the file");
        PageData page = pages_->page(*number);
        const ByteView view = PageFile::view(page);
        if (view.u8(0) != dataPageType || view.u32(4) != table_->firstPage)
            continue;
        page_ = std::move(page);
        pageNumber_ = *number;
        nextRow_ = 0;
        rowCountOnPage_ = rowSlotCount(pages_->format(), view);
        return true;
    }
    page_.reset();
    return false;
}

bool Cursor::next()
{
    try {
        return advance();
    } catch (const Error &error) {
        // Lower layers describe the fault; the file and table are added once, here.
        const std::string &path = pages_->path();
        if (std::string_view(error.what()).starts_with(path))
            throw;
        throw Error(path + ": table \"" + table_->name + "\": " + error.what());
    }
}

bool Cursor::advance()
{
    const Format &format = pages_->format();
    for (;;) {
        if (!page_ || nextRow_ >= rowCountOnPage_) {
            if (!nextPage())
                return false;
            continue;
        }
        const std::uint16_t row = nextRow_++;
        RowSlot slot = rowSlot(format, PageFile::view(page_), row);
        if (slot.deleted)
            continue;
        rowId_ = {pageNumber_, row};
        PageData target = page_;
        RowId where = rowId_;
        // An overflow row holds only a pointer to where the row now lives (it grew too large
        // for its page). The target is marked deleted so that a scan meets it only here.
        if (slot.overflow) {
            where = RowId::fromPointer(slot.bytes.u32(0));
            target = pages_->page(where.page);
            slot = rowSlot(format, PageFile::view(target), where.row);
            if (slot.bytes.empty())
                throw Error(pages_->path() + ": table \"" + table_->name + "\": overflow row at page " +
                            std::to_string(rowId_.page) + " points to a missing row");
        }
        decoder_->decode(slot.bytes, where, values_);
        return true;
    }
}

} // namespace accessdb
