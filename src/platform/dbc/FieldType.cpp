/*
 * Maps field type codes to and from their "ft" names through one table indexed by code, and sorts
 * codes into binary and date groups. The table must hold exactly one name per code, in enumeration
 * order; both lookups rely on that.
 */
#include "FieldType.h"

#include <array>

namespace dbc {

namespace {

// Indexed by code; kept beside the enumeration's order, which the unit tests check name by name.
constexpr std::array<const char *, FieldTypeCount> Names = {
    "ftUnknown",     "ftString",     "ftSmallint",      "ftInteger",    "ftWord",
    "ftBoolean",     "ftFloat",      "ftCurrency",      "ftBCD",        "ftDate",
    "ftTime",        "ftDateTime",   "ftBytes",         "ftVarBytes",   "ftAutoInc",
    "ftBlob",        "ftMemo",       "ftGraphic",       "ftFmtMemo",    "ftParadoxOle",
    "ftDBaseOle",    "ftTypedBinary", "ftCursor",       "ftFixedChar",  "ftWideString",
    "ftLargeint",    "ftADT",        "ftArray",         "ftReference",  "ftDataSet",
    "ftOraBlob",     "ftOraClob",    "ftVariant",       "ftInterface",  "ftIDispatch",
    "ftGuid",        "ftTimeStamp",  "ftFMTBcd",        "ftFixedWideChar", "ftWideMemo",
    "ftOraTimeStamp", "ftOraInterval", "ftLongWord",    "ftShortint",   "ftByte",
    "ftExtended",    "ftConnection", "ftParams",        "ftStream",     "ftTimeStampOffset",
    "ftObject",      "ftSingle",
};

} // namespace

QString fieldTypeName(FieldType type)
{
    // A value cast from an integer outside 0..FieldTypeCount-1 gives an empty name instead of
    // reading past the table.
    const int code = static_cast<int>(type);
    if (code < 0 || code >= FieldTypeCount)
        return QString();
    return QString::fromLatin1(Names[static_cast<size_t>(code)]);
}

std::optional<FieldType> fieldTypeFromName(const QString &name)
{
    // Linear search in code order. The "ft" prefix is part of every name, so "FTSTRING" finds
    // ftString while "String" finds nothing.
    for (int code = 0; code < FieldTypeCount; ++code) {
        if (name.compare(QLatin1String(Names[static_cast<size_t>(code)]), Qt::CaseInsensitive) == 0)
            return static_cast<FieldType>(code);
    }
    return std::nullopt;
}

bool isBinaryFieldType(FieldType type)
{
    // Memo and CLOB codes are absent here: their values are text, not bytes.
    switch (type) {
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob:
        return true;
    default:
        return false;
    }
}

bool isDateFieldType(FieldType type)
{
    return type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp || type == ftTimeStampOffset;
}

} // namespace dbc
