// RC4, the stream cipher Jet uses to mask its header and, with a database key, its pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace accessdb {

/// Applies the RC4 key stream of the key to the bytes in place (RC4 is its own inverse).
void rc4Apply(std::span<const std::uint8_t> key, std::span<std::uint8_t> bytes);

} // namespace accessdb
