#include "RowBlock.h"

#include "ProviderStatement.h"

namespace dbc {

void RowBlock::fill(ProviderStatement &statement, int limit)
{
    count = 0;
    ended = false;
    error = nullptr;
    try {
        for (; limit < 0 || count < static_cast<size_t>(limit); ++count) {
            if (count == rows.size())
                rows.emplace_back();
            if (!statement.fetch(rows[count])) {
                ended = true;
                return;
            }
        }
    } catch (...) {
        error = std::current_exception();
    }
}

void RowBlock::clear()
{
    rows.clear();
    count = 0;
    ended = false;
    error = nullptr;
}

} // namespace dbc
