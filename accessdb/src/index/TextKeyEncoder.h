// Text values as Access encodes them in index keys under its "General" sort orders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace accessdb::index {

class SortCharTable;

// Builds the key bytes of a text value: the primary codes of its characters, an end mark, then the
// optional accent, kana/width and unprintable sections that break ties between texts whose
// primary codes agree. Comparing two keys byte by byte orders the texts as Access does.
class TextKeyEncoder {
public:
    // Only this many leading characters of a value take part in its key (a Text column's limit,
    // also applied to Memo values).
    static constexpr std::size_t kMaxIndexedChars = 255;

    explicit TextKeyEncoder(const SortCharTable &table) : table_(table) {}

    // Appends the key of a non-null text (everything after the entry's start flag) to `key`.
    // Trailing spaces do not take part. Throws IndexKeyError when a character has no known
    // sort code; `key` is then left as it was.
    void append(std::u16string_view text, bool ascending, std::vector<std::uint8_t> &key) const;

private:
    class Sections;

    const SortCharTable &table_;
};

} // namespace accessdb::index
