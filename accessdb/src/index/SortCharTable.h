// Character sort codes of Access's "General" text sort orders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace accessdb::index {

// The part one UTF-16 code unit plays in a text index key.
enum class SortCharKind : std::uint8_t {
    Plain, // a primary sort code only
    Accented, // a primary code plus an accent code kept in the key's accent section
    Unprintable, // no primary code; recorded with its position in the key's last section
    AccentModifier, // a combining mark: it adds to the accent code of the character before it
    Kana, // a primary code, an optional accent code and a kana/width flag
    Significant, // Access 97 only: a primary code; counts as a position for later accent codes
    Ignored, // leaves no trace in the key
};

// A run of consecutive code units that share a kind and extra codes and whose primary codes count
// up by one from `code`. Kinds without a primary code repeat `code` unchanged over the run.
struct SortCharRun {
    char16_t first;
    std::uint16_t count;
    SortCharKind kind;
    std::uint8_t codeSize; // bytes of the code, written big-endian
    std::uint64_t code; // primary code of `first`; Unprintable: its unprintable code;
                        // AccentModifier: the amount it adds
    std::uint8_t extraSize; // bytes of the accent code (0: none)
    std::uint32_t extra; // accent code, big-endian
    std::uint8_t flag; // Kana only: the kana/width flag (2 or 3)
};

// One sort order's codes for every code unit of the Basic Multilingual Plane except the
// surrogate halves, whose codes are computed (see TextKeyEncoder).
class SortCharTable {
public:
    // The order of Jet 4 and Access 2007 files (sort order 1033, version 0).
    static const SortCharTable &generalLegacy();
    // The order Access 2010 and later give new files (sort order 1033, version 1).
    static const SortCharTable &general();
    // The order of Access 97 (Jet 3) files, indexed by Windows-1252 byte rather than code unit.
    static const SortCharTable &general97();

    // The run holding `c`, or nullptr when the table has no code for it.
    const SortCharRun *find(char16_t c) const;

private:
    explicit SortCharTable(std::span<const SortCharRun> runs) : runs_(runs) {}

    std::span<const SortCharRun> runs_;
};

// Defined in the generated-data units beside this one.
extern const SortCharRun kGeneralLegacySortChars[];
extern const std::size_t kGeneralLegacySortCharCount;
extern const SortCharRun kGeneralSortChars[];
extern const std::size_t kGeneralSortCharCount;
extern const SortCharRun kGeneral97SortChars[];
extern const std::size_t kGeneral97SortCharCount;

} // namespace accessdb::index
