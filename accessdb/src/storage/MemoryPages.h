// Pages open for writing that live in memory.
#pragma once

#include "storage/FreePageMap.h"
#include "storage/SavepointLog.h"
#include "storage/WritablePages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace accessdb {

class PageImage;

/// The store for building and testing the layers above the page file without touching disk:
/// it behaves as JournaledPageFile does (transactions, savepoints, page reuse) and hands the
/// result back as file bytes that Database::openBytes reads.
class MemoryPages final : public WritablePages {
public:
    /// The pages of a file's bytes (page 0 masked, as on disk); name is used in messages.
    MemoryPages(const Format &format, const std::vector<std::uint8_t> &fileBytes, std::string name = "memory");
    /// The pages of a database built in memory.
    explicit MemoryPages(const PageImage &image, std::string name = "memory");

    /// The file's bytes as of now (including an open transaction's changes), page 0 masked.
    std::vector<std::uint8_t> fileBytes() const;

    const Format &format() const override { return format_; }
    std::uint32_t pageCount() const override { return static_cast<std::uint32_t>(pages_.size()); }
    PageData page(std::uint32_t number) override;
    const std::string &path() const override { return name_; }

    MutablePage modify(std::uint32_t number) override;
    std::uint32_t allocate() override;
    void release(std::uint32_t number) override;
    std::size_t savepoint() override;
    void rollbackTo(std::size_t savepoint) override;
    void releaseSavepoint(std::size_t savepoint) override;
    void commit() override;
    void rollback() override;

private:
    void beginTransaction();
    void checkSavepoint(std::size_t savepoint) const;
    void undoTo(std::size_t savepoint);

    const Format &format_;
    std::string name_;
    std::vector<MutablePage> pages_;
    // The transaction itself is the outermost savepoint, so rollback is rolling back to it.
    SavepointLog log_;
    std::size_t transaction_ = 0;
    FreePageMap free_;
};

} // namespace accessdb
