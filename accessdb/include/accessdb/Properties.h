// Object properties: the named values Access keeps for tables and columns (Required, Default
// value, Format, a calculated column's Expression and ResultType...).
#pragma once

#include <accessdb/Bytes.h>
#include <accessdb/Format.h>
#include <accessdb/Value.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace accessdb {

struct Property {
    std::string name;
    std::uint8_t typeCode = 0; ///< column type code of the value (see ColumnType)
    std::uint8_t flags = 0;    ///< raw; non-zero marks a property set through DDL
    Value value;
};

/// The properties of one object: the table itself (an empty name) or one of its columns.
struct PropertyMap {
    std::string name;
    std::vector<Property> properties;
    /// The property with the name (case-insensitive); nullptr if none.
    const Property *find(std::string_view propertyName) const;
};

/// All property maps of one catalog object, in stored order.
struct ObjectProperties {
    std::vector<PropertyMap> maps;
    /// The map of a column (or, with an empty name, of the object itself); nullptr if none.
    const PropertyMap *map(std::string_view name) const;
};

/// Parses a property blob (the LvProp column of MSysObjects). Throws accessdb::Error when the
/// blob is damaged; an empty blob has no properties.
ObjectProperties parseProperties(const Format &format, ByteView blob);

} // namespace accessdb
