// The error raised when a value cannot be encoded as an index key.
#pragma once

#include <accessdb/Error.h>

#include <string>

namespace accessdb::index {

// A value whose key is not known (an unsupported sort order or character, a column type that
// cannot be indexed). Writers must refuse the change rather than store a wrong key.
class IndexKeyError : public Error {
public:
    explicit IndexKeyError(const std::string &message) : Error(message) {}
};

} // namespace accessdb::index
