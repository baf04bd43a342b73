// Handing objects the table layer holds by reference to reader classes that share ownership.
#pragma once

#include <memory>

namespace accessdb {

/// A shared_ptr that owns nothing, for an object that outlives every holder of the pointer (the
/// reader's Cursor, RowDecoder and UsageMap take shared ownership of pages and definitions).
template <typename T>
std::shared_ptr<T> borrowed(T &object)
{
    return std::shared_ptr<T>(std::shared_ptr<T>(), &object);
}

} // namespace accessdb
