// The one exception type of the accessdb engine.
#pragma once

#include <stdexcept>
#include <string>

namespace accessdb {

/// Thrown for every failure of the engine: unreadable or corrupt files, unsupported features,
/// unknown tables. The message names the file (when there is one) and what is wrong.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace accessdb
