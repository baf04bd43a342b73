// Classes of field type codes that readers, writers and the SQL creator treat alike.
#pragma once

#include "platform/dbc/FieldType.h"

#include <QString>

namespace dbc {
class Field;
}

// Binary large objects: ftVarBytes, ftBlob, ftGraphic, ftOraBlob.
bool IsBinaryLob(dbc::FieldType Type);
// Text large objects: ftMemo, ftFmtMemo, ftOraClob, ftWideMemo.
bool IsTextLob(dbc::FieldType Type);
// IsBinaryLob or IsTextLob.
bool IsLob(dbc::FieldType Type);
// ftDate, ftTime, ftDateTime, ftTimeStamp, ftTimeStampOffset.
bool IsDateTimeType(dbc::FieldType Type);
// The numbers written as numeric literals: ftSmallint, ftInteger, ftWord, ftFloat, ftCurrency,
// ftBCD, ftAutoInc, ftLargeint, ftShortint. The other numeric codes (ftFMTBcd, ftLongWord, ftByte,
// ftExtended, ftSingle) are not in this class and travel as quoted text.
bool IsNumberType(dbc::FieldType Type);

// The field's value as text: ftDate as "yyyy-mm-dd", ftTime as "hh:nn:ss", ftDateTime as
// "yyyy-mm-dd hh:nn:ss", ftTimeStamp with its milliseconds after a full stop and
// ftTimeStampOffset with the offset from UTC after them ("hh:nn", "-hh:nn"); every other type, and a date
// type whose value is not a date (SQLite keeps dates as plain text), as the field's own text.
QString FieldToText(const dbc::Field &Field);
