#include <accessdb/Column.h>

namespace accessdb {

std::string_view columnTypeName(std::uint8_t typeCode)
{
    switch (static_cast<ColumnType>(typeCode)) {
    case ColumnType::Boolean: return "Yes/No";
    case ColumnType::Byte: return "Byte";
    case ColumnType::Integer: return "Integer";
    case ColumnType::Long: return "Long Integer";
    case ColumnType::Currency: return "Currency";
    case ColumnType::Single: return "Single";
    case ColumnType::Double: return "Double";
    case ColumnType::DateTime: return "Date/Time";
    case ColumnType::Binary: return "Binary";
    case ColumnType::Text: return "Text";
    case ColumnType::Ole: return "OLE Object";
    case ColumnType::Memo: return "Memo";
    case ColumnType::Guid: return "Replication ID";
    case ColumnType::Decimal: return "Decimal";
    case ColumnType::Complex: return "Complex";
    case ColumnType::BigInt: return "Large Number";
    case ColumnType::ExtendedDateTime: return "Date/Time Extended";
    }
    return "Unknown";
}

bool isKnownColumnType(std::uint8_t typeCode)
{
    return columnTypeName(typeCode) != "Unknown";
}

} // namespace accessdb
