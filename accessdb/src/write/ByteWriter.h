// Little-endian writes into page and row buffers.
#pragma once

#include <accessdb/Error.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace accessdb {

/// Writes little-endian integers into a fixed buffer (a page); every write is bounds-checked,
/// so that a wrong offset throws instead of corrupting memory.
class ByteWriter {
public:
    // The span is a view: the buffer it names must outlive the writer, and writes land in it
    // directly.
    explicit ByteWriter(std::span<std::uint8_t> bytes) : bytes_(bytes) {}

    // check returns the offset it verified, so the single byte is stored only after the bounds
    // test passes.
    void u8(std::size_t at, std::uint8_t value) { bytes_[check(at, 1)] = value; }
    void u16(std::size_t at, std::uint16_t value) { put(at, value, 2); }
    // Only the low three bytes of value are written: 0x123456 at offset 10 puts 56, 34, 12 at
    // offsets 10 to 12.
    void u24(std::size_t at, std::uint32_t value) { put(at, value, 3); }
    void u32(std::size_t at, std::uint32_t value) { put(at, value, 4); }
    void u64(std::size_t at, std::uint64_t value) { put(at, value, 8); }
    void bytes(std::size_t at, std::span<const std::uint8_t> data)
    {
        check(at, data.size());
        std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
    }

private:
    // Byte i is value shifted right by 8*i, least significant first, so u16 of 0x1234 writes 34
    // then 12. The whole range is checked before any byte is written, so a failed write leaves the
    // buffer untouched.
    void put(std::size_t at, std::uint64_t value, std::size_t size)
    {
        check(at, size);
        for (std::size_t i = 0; i < size; ++i)
            bytes_[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    std::size_t check(std::size_t at, std::size_t size) const
    {
        // Comparing size with the room left after at, rather than at + size with the buffer size,
        // never forms a sum that could wrap. On a 4096-byte buffer a 4-byte write at 4094 throws,
        // since 4 > 2.
        if (at > bytes_.size() || size > bytes_.size() - at)
            throw Error("internal error: a write of " + std::to_string(size) + " bytes at " + std::to_string(at) +
                        " runs past a buffer of " + std::to_string(bytes_.size()));
        return at;
    }
    std::span<std::uint8_t> bytes_;
};

/// Appends little-endian integers to a growing buffer (a table definition, a row).
class ByteAppender {
public:
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void u16(std::uint16_t value) { put(value, 2); }
    void u32(std::uint32_t value) { put(value, 4); }
    void u64(std::uint64_t value) { put(value, 8); }
    void zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    void append(std::span<const std::uint8_t> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }

    std::size_t size() const { return bytes_.size(); }
    // Returns the buffer itself, not a copy, so callers may patch bytes already appended or move
    // the buffer out.
    std::vector<std::uint8_t> &bytes() { return bytes_; }

private:
    // Same little-endian order as ByteWriter, but appended; there is no bounds check since the
    // vector grows.
    void put(std::uint64_t value, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    std::vector<std::uint8_t> bytes_;
};

} // namespace accessdb
