// Storing long values (Memo, OLE Object) on long-value pages.
#pragma once

#include "DataPageWriter.h"
#include "RowEncoder.h"

namespace accessdb {

/// Puts long values that do not fit in their row on pages of their own, marked "LVAL" in place
/// of an owning table: one row when the value fits on a page, else a chain of rows each
/// starting with the pointer to the next part.
class LongValuePageStore final : public LongValueStore {
public:
    explicit LongValuePageStore(PageImage &image);

    LongValueRef store(std::span<const std::uint8_t> bytes) override;

private:
    PageImage &image_;
    DataPageWriter pages_;
};

} // namespace accessdb
