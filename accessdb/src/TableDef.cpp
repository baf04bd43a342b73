/*
 * Linear lookups over a TableDef's lists. Each returns a pointer to the first match or nullptr.
 * Columns are found by name ignoring ASCII case, and the other entries by number.
 */
#include <accessdb/TableDef.h>

#include "NameCompare.h"

namespace accessdb {

const Column *TableDef::column(std::string_view columnName) const
{
    for (const Column &c : columns)
        if (namesEqual(c.name, columnName))
            return &c;
    return nullptr;
}

const Column *TableDef::columnByNumber(std::uint16_t number) const
{
    for (const Column &c : columns)
        if (c.number == number)
            return &c;
    return nullptr;
}

// A logical index is matched to the real index whose number equals its realIndexNumber.
const RealIndex *TableDef::realIndexOf(const Index &index) const
{
    for (const RealIndex &r : realIndexes)
        if (r.number == index.realIndexNumber)
            return &r;
    return nullptr;
}

const LongValueColumnMaps *TableDef::longValueMapsOf(std::uint16_t columnNumber) const
{
    for (const LongValueColumnMaps &maps : longValueMaps)
        if (maps.columnNumber == columnNumber)
            return &maps;
    return nullptr;
}

} // namespace accessdb
