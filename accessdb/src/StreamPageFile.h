// The PageFile of a database read from a stream (a file, or bytes in memory), with a page
// cache and Jet page decryption.
#pragma once

#include <accessdb/PageFile.h>

#include <cstdint>
#include <istream>
#include <list>
#include <memory>
#include <span>
#include <unordered_map>

namespace accessdb {

/// Reads pages through a least-recently-used cache. Page 0 is returned with its masked header
/// region already unmasked; with a non-zero Jet database key every other page is decrypted as
/// it is read.
class StreamPageFile final : public PageFile {
public:
    /// Reads from the stream, which holds size bytes; name is used in error messages.
    StreamPageFile(std::unique_ptr<std::istream> in, std::uint64_t size, std::string name, const Format &format);

    /// Turns on Jet RC4 page decryption with the database key from the header.
    void setDatabaseKey(std::uint32_t key) { databaseKey_ = key; }
    /// Sets the code page of Jet 3 text, read from the header.
    void setTextCodePage(std::uint16_t codePage) { codePage_ = codePage; }

    const Format &format() const override { return format_; }
    std::uint32_t pageCount() const override { return pageCount_; }
    PageData page(std::uint32_t number) override;
    const std::string &path() const override { return name_; }
    std::uint16_t textCodePage() const override { return codePage_; }

    /// Enough for the pages a cursor and the long values it follows touch at once.
    static constexpr std::size_t cacheCapacity = 256;

private:
    PageData load(std::uint32_t number);

    std::unique_ptr<std::istream> in_;
    std::string name_;
    const Format &format_;
    std::uint32_t pageCount_ = 0;
    std::uint32_t databaseKey_ = 0;
    std::uint16_t codePage_ = 1252;
    std::list<std::uint32_t> recency_; // most recently used first
    struct Entry {
        PageData data;
        std::list<std::uint32_t>::iterator position;
    };
    std::unordered_map<std::uint32_t, Entry> cache_;
};

/// Unmasks (or masks: RC4 is its own inverse) the header region of page 0 in place.
void unmaskHeader(const Format &format, std::span<std::uint8_t> page);

} // namespace accessdb
