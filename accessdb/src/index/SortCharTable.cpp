/*
 * Holds three sort code tables, each a sorted span of runs built once on first use, and finds the
 * run covering a UTF-16 code unit by binary search.
 */
#include "SortCharTable.h"

#include <algorithm>

namespace accessdb::index {

const SortCharTable &SortCharTable::generalLegacy()
{
    static const SortCharTable table({kGeneralLegacySortChars, kGeneralLegacySortCharCount});
    return table;
}

const SortCharTable &SortCharTable::general()
{
    static const SortCharTable table({kGeneralSortChars, kGeneralSortCharCount});
    return table;
}

const SortCharTable &SortCharTable::general97()
{
    static const SortCharTable table({kGeneral97SortChars, kGeneral97SortCharCount});
    return table;
}

const SortCharRun *SortCharTable::find(char16_t c) const
{
    // Runs are sorted by their first code unit and do not overlap.
    auto after = std::upper_bound(runs_.begin(), runs_.end(), c,
                                  [](char16_t value, const SortCharRun &run) { return value < run.first; });
    if (after == runs_.begin())
        return nullptr;
    const SortCharRun &run = *(after - 1);
    // Only the run before the first one starting after c can hold it: a run starting at 0x41 with
    // count 26 holds 0x5A (offset 25) but not 0x5B (offset 26).
    return (c - run.first < run.count) ? &run : nullptr;
}

} // namespace accessdb::index
