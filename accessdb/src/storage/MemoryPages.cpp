/*
 * Keeps a whole database's pages in memory as shared byte vectors and gives them the same
 * transaction, savepoint and page-reuse behaviour as the on-disk store. Each page change goes
 * through modify(), which hands the page's current bytes to the savepoint log first; allocate()
 * and release() build on modify() and the free page map. The transaction is itself a savepoint
 * taken by beginTransaction(). Rolling back replays the log, cuts the page list and resets the
 * free map; committing only starts a new transaction, since nothing is written anywhere.
 */
#include "storage/MemoryPages.h"

#include "StreamPageFile.h"
#include "storage/PageImage.h"

#include <accessdb/Error.h>

#include <algorithm>

namespace accessdb {

MemoryPages::MemoryPages(const Format &format, const std::vector<std::uint8_t> &fileBytes, std::string name)
    : format_(format), name_(std::move(name))
{
    // Integer division: trailing bytes that do not fill a whole page are dropped, so 10000 bytes
    // at a 4096-byte page size give 2 pages.
    const std::size_t count = fileBytes.size() / format.pageSize;
    pages_.reserve(count);
    for (std::size_t number = 0; number < count; ++number) {
        const auto begin = fileBytes.begin() + static_cast<std::ptrdiff_t>(number * format.pageSize);
        pages_.push_back(std::make_shared<std::vector<std::uint8_t>>(begin, begin + format.pageSize));
    }
    // Page 0 is kept unmasked in memory so that header fields read as plain values; fileBytes()
    // masks it again on the way out.
    if (!pages_.empty())
        unmaskHeader(format_, *pages_.front());
    // Without this, transaction_ would not name an open savepoint, and a rollback before the first
    // commit would have nothing to undo to.
    beginTransaction();
}

MemoryPages::MemoryPages(const PageImage &image, std::string name)
    : MemoryPages(image.format(), image.fileBytes(), std::move(name))
{
}

std::vector<std::uint8_t> MemoryPages::fileBytes() const
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pages_.size() * format_.pageSize);
    for (const auto &page : pages_)
        bytes.insert(bytes.end(), page->begin(), page->end());
    if (!pages_.empty())
        unmaskHeader(format_, std::span(bytes).first(format_.pageSize)); // masking is the same operation
    return bytes;
}

PageData MemoryPages::page(std::uint32_t number)
{
    if (number >= pages_.size())
        throw Error(name_ + ": page " + std::to_string(number) + " lies beyond the end of the file (" +
                    std::to_string(pages_.size()) + " pages)");
    return pages_[number];
}

MutablePage MemoryPages::modify(std::uint32_t number)
{
    page(number); // the bounds check
    // The original goes to the log before the caller gets a pointer it can write through, so a
    // rollback can put those bytes back.
    log_.keepOriginal(number, *pages_[number]);
    return pages_[number];
}

std::uint32_t MemoryPages::allocate()
{
    if (const auto reused = free_.take(*this)) {
        // A reused page goes through modify() before it is zeroed, so a rollback brings back its
        // old content.
        const MutablePage page = modify(*reused);
        std::fill(page->begin(), page->end(), std::uint8_t{0});
        return *reused;
    }
    // An appended page has no original in the log; undoTo() removes it by resizing pages_ to the
    // count that log_.rollbackTo() returns.
    pages_.push_back(std::make_shared<std::vector<std::uint8_t>>(format_.pageSize, std::uint8_t{0}));
    const std::uint32_t added = pageCount() - 1;
    free_.appended(*this, added);
    return added;
}

void MemoryPages::release(std::uint32_t number)
{
    checkReleasable(*this, number);
    // Zeroing happens after modify() has logged the page, so a rollback restores the released
    // page's content as well.
    const MutablePage page = modify(number);
    std::fill(page->begin(), page->end(), std::uint8_t{0});
    free_.give(*this, number);
}

std::size_t MemoryPages::savepoint()
{
    return log_.open(pageCount());
}

void MemoryPages::checkSavepoint(std::size_t savepoint) const
{
    // The transaction's own savepoint and anything older are refused: if beginTransaction() got 3,
    // then 0 to 3 all throw, and only rollback() may undo to transaction_.
    if (savepoint <= transaction_)
        throw Error(name_ + ": savepoint " + std::to_string(savepoint) + " is not open");
}

void MemoryPages::rollbackTo(std::size_t savepoint)
{
    checkSavepoint(savepoint);
    undoTo(savepoint);
}

void MemoryPages::releaseSavepoint(std::size_t savepoint)
{
    checkSavepoint(savepoint);
    log_.release(savepoint);
}

void MemoryPages::undoTo(std::size_t savepoint)
{
    const std::uint32_t count = log_.rollbackTo(savepoint, [this](std::uint32_t page, std::vector<std::uint8_t> &&original) {
        // Each restored page gets a new vector, so a PageData handed out earlier keeps the bytes
        // it pointed to.
        pages_[page] = std::make_shared<std::vector<std::uint8_t>>(std::move(original));
    });
    pages_.resize(count);
    free_.reset();
}

void MemoryPages::commit()
{
    beginTransaction();
}

void MemoryPages::rollback()
{
    undoTo(transaction_);
    beginTransaction();
}

void MemoryPages::beginTransaction()
{
    // The log is emptied first, so a commit discards every original kept during the transaction.
    log_.clear();
    transaction_ = log_.open(pageCount());
}

} // namespace accessdb
