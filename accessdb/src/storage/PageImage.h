// A whole database held as pages in memory while it is being built or changed.
#pragma once

#include <accessdb/Format.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace accessdb {

/// The pages of a database under construction. Page 0 is kept unmasked; the masking of the
/// header region happens only when the bytes are produced, so that code building the header
/// works with plain values.
class PageImage {
public:
    explicit PageImage(const Format &format) : format_(format) {}

    const Format &format() const { return format_; }
    std::uint32_t pageSize() const { return format_.pageSize; }
    std::uint32_t pageCount() const { return static_cast<std::uint32_t>(pages_.size()); }

    /// Appends a zero-filled page and returns its number.
    std::uint32_t addPage();
    /// The bytes of a page; throws accessdb::Error for a page that does not exist.
    std::span<std::uint8_t> page(std::uint32_t number);

    /// The file's bytes, with the header region of page 0 masked as readers expect it.
    std::vector<std::uint8_t> fileBytes() const;
    /// Writes the file through a temporary file beside it that is flushed to disk and then
    /// renamed over the target, so that a crash never leaves a half-written database. Throws
    /// accessdb::Error naming the path when the file cannot be written.
    void save(const std::filesystem::path &path) const;

private:
    const Format &format_;
    std::vector<std::vector<std::uint8_t>> pages_;
};

} // namespace accessdb
