// Bounds-checked little-endian access to page and row bytes.
#pragma once

#include <accessdb/Error.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace accessdb {

/// A read-only view of bytes whose every read is checked: a corrupt offset in a file throws
/// accessdb::Error instead of reading outside the buffer.
class ByteView {
public:
    ByteView() = default;
    ByteView(const std::uint8_t *data, std::size_t size) : bytes_(data, size) {}
    explicit ByteView(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    const std::uint8_t *data() const { return bytes_.data(); }

    std::uint8_t u8(std::size_t at) const { return bytes_[check(at, 1)]; }
    std::uint16_t u16(std::size_t at) const;
    std::uint32_t u24(std::size_t at) const;
    std::uint32_t u32(std::size_t at) const;
    std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
    std::uint64_t u64(std::size_t at) const;
    /// An unsigned integer of 1 or 2 bytes, for fields whose width depends on the version.
    std::uint32_t uint(std::size_t at, std::size_t width) const;

    /// The bytes [at, at + length); throws when they do not all lie inside the view.
    ByteView sub(std::size_t at, std::size_t length) const;
    /// The bytes from at to the end.
    ByteView from(std::size_t at) const { return sub(at, size() - check(at, 0)); }

private:
    std::size_t check(std::size_t at, std::size_t length) const;
    std::span<const std::uint8_t> bytes_;
};

} // namespace accessdb
