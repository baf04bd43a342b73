// Property blobs (MSysObjects.LvProp) for the objects a new database starts with.
#pragma once

#include <accessdb/Value.h>

#include <string>
#include <vector>

namespace accessdb {

/// One text property of an object itself (not of one of its columns).
struct TextProperty {
    std::string name;
    std::string value;
    bool setThroughDdl = false; ///< stored as a flag; Access sets it on the properties it manages
};

/// The property blob of an object with these properties, as Jet 4 and later store it: the
/// "MR2" header, the chunk listing the property names, and one chunk with the object's values.
Binary encodeProperties(const std::vector<TextProperty> &properties);

} // namespace accessdb
