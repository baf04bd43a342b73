/*
 * Sizes the row window, clipped to the inner reader's rows.
 */
#include "engine/UPartRowDataReader.h"

#include <algorithm>

int TPartRowDataReader::GetTotalRows() const
{
    // For example 100 rows, Start 91 and Count 20 give min(10, 20) = 10; the result is never
    // negative.
    return std::max(0, std::min(FInner->GetTotalRows() - (FStart - 1), FCount));
}
