// Field type codes of the database component layer.
#pragma once

#include <QString>

#include <optional>

namespace dbc {

/// The kind of value a result field or a parameter holds. The order and the values are fixed:
/// the codes are stored by number and by name ("ftString") in session files and type maps, so a
/// new code may only ever be appended.
enum FieldType : int {
    ftUnknown = 0,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftInterface,
    ftIDispatch,
    ftGuid,
    ftTimeStamp,
    ftFMTBcd,
    ftFixedWideChar,
    ftWideMemo,
    ftOraTimeStamp,
    ftOraInterval,
    ftLongWord,
    ftShortint,
    ftByte,
    ftExtended,
    ftConnection,
    ftParams,
    ftStream,
    ftTimeStampOffset,
    ftObject,
    ftSingle,
};

/// Number of field type codes (the last code plus one).
inline constexpr int FieldTypeCount = ftSingle + 1;

/// The code's name as the program writes it, "ftString" for ftString.
QString fieldTypeName(FieldType type);

/// The code named `name` (compared without regard to case, with its "ft" prefix); none for an
/// unknown name.
std::optional<FieldType> fieldTypeFromName(const QString &name);

/// True for the codes whose values are raw bytes (binary strings and binary large objects); their
/// text form is one Latin-1 character per byte.
bool isBinaryFieldType(FieldType type);
/// True for the codes of dates, times and both together (with or without a time zone offset).
bool isDateFieldType(FieldType type);

} // namespace dbc
