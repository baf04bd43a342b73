/*
 * Reads database pages from a stream, each at its page number times the page size. Page 0 has the
 * masked header region of its page unmasked with a fixed RC4 key. When a database key is set,
 * every other page is decrypted with that key XORed with its page number. The pages read are kept
 * in a cache of up to cacheCapacity entries, which pairs a recency list with a map holding each
 * page's position in that list. setDatabaseKey does not clear the cache, so it must be called
 * before the pages it affects are first read.
 */
#include "StreamPageFile.h"

#include "Rc4.h"

#include <algorithm>
#include <array>
#include <vector>

namespace accessdb {

namespace {
constexpr std::size_t headerMaskStart = 0x18;
constexpr std::array<std::uint8_t, 4> headerMaskKey = {0xC7, 0xDA, 0x39, 0x6B};
} // namespace

void unmaskHeader(const Format &format, std::span<std::uint8_t> page)
{
    // A page too short to hold the masked region is left as it is.
    if (page.size() < headerMaskStart + format.headerMaskedSize)
        return;
    rc4Apply(headerMaskKey, page.subspan(headerMaskStart, format.headerMaskedSize));
}

// A partial page at the end is not counted; for example, 10000 bytes with 4096-byte pages give 2
// pages, and the count is capped at UINT32_MAX.
StreamPageFile::StreamPageFile(std::unique_ptr<std::istream> in, std::uint64_t size, std::string name,
                               const Format &format)
    : in_(std::move(in)), name_(std::move(name)), format_(format),
      pageCount_(static_cast<std::uint32_t>(std::min<std::uint64_t>(size / format.pageSize, UINT32_MAX)))
{
}

PageData StreamPageFile::page(std::uint32_t number)
{
    if (auto found = cache_.find(number); found != cache_.end()) {
        // splice moves the hit to the front without invalidating the list iterators stored in the
        // map.
        recency_.splice(recency_.begin(), recency_, found->second.position);
        return found->second.data;
    }
    PageData data = load(number);
    // When the cache is full, the least recently used page (the back of the list) is evicted
    // before the new one is added.
    if (cache_.size() >= cacheCapacity) {
        cache_.erase(recency_.back());
        recency_.pop_back();
    }
    recency_.push_front(number);
    cache_.emplace(number, Entry{data, recency_.begin()});
    return data;
}

PageData StreamPageFile::load(std::uint32_t number)
{
    if (number >= pageCount_)
        throw Error(name_ + ": page " + std::to_string(number) + " lies beyond the end of the file (" +
                    std::to_string(pageCount_) + " pages)");
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(format_.pageSize);
    // Clearing the stream's state first makes a seek possible after an earlier read failed or hit
    // the end.
    in_->clear();
    in_->seekg(static_cast<std::streamoff>(number) * format_.pageSize);
    in_->read(reinterpret_cast<char *>(bytes->data()), format_.pageSize);
    // A short read, as from a truncated file, fails here.
    if (!*in_)
        throw Error(name_ + ": cannot read page " + std::to_string(number));
    if (number == 0) {
        unmaskHeader(format_, *bytes);
    } else if (databaseKey_ != 0) {
        // For example, key 0x01020304 on page 2 gives 0x01020306, which is used as the bytes 06 03
        // 02 01, lowest first.
        const std::uint32_t key = databaseKey_ ^ number;
        const std::array<std::uint8_t, 4> keyBytes = {std::uint8_t(key), std::uint8_t(key >> 8),
                                                      std::uint8_t(key >> 16), std::uint8_t(key >> 24)};
        rc4Apply(keyBytes, *bytes);
    }
    return bytes;
}

} // namespace accessdb
