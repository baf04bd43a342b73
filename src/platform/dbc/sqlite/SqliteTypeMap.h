// Field type codes of SQLite columns.
#pragma once

#include "../ColumnDef.h"

#include <QString>

namespace dbc {

/// Chooses the field type code of a SQLite result column from its declared type.
///
/// SQLite stores any value in any column, so the declared type is a statement of intent; the
/// code follows the intent, and a value that does not match it is still read as it is stored.
/// The declared type is read without regard to case, its words joined by single blanks; a
/// number in parentheses is the size, two numbers are precision and scale. The first rule that
/// matches the name before the parentheses wins ("wide" codes with "UseUnicode"); the code the
/// rules give is also the column's `declaredType`, which keeps the date codes without
/// "NativeDate" and is ftUnknown where nothing was declared:
///
/// | Declared name | Code | Why |
/// |---|---|---|
/// | DATE, TIME, DATETIME / SMALLDATETIME, TIMESTAMP | ftDate, ftTime, ftDateTime, ftTimeStamp with "NativeDate"; else string | without native dates the stored text is passed on as written, for the date detection downstream |
/// | BOOLEAN, BOOL, BIT, YESNO, LOGICAL | ftBoolean | |
/// | BIGINT, INT8, UNSIGNED BIG INT | ftLargeint | declared 64-bit |
/// | SMALLINT, INT2, TINYINT | ftSmallint | TINYINT has no fixed range in SQLite; ftSmallint holds both the signed and the unsigned 8-bit range |
/// | any other name containing INT | ftInteger | SQLite's integer affinity (INT, INTEGER, MEDIUMINT…) |
/// | MONEY, SMALLMONEY, CURRENCY | ftCurrency | |
/// | NUMERIC, DECIMAL, NUMBER, and names containing REAL, FLOA, DOUB | ftFloat | SQLite keeps such values as integers or doubles; an exact decimal code would promise precision the file does not hold |
/// | BINARY | ftBytes | fixed binary string |
/// | VARBINARY | ftVarBytes | binary string |
/// | names containing BLOB; IMAGE, LONGBINARY, OLEOBJECT, GENERAL | ftBlob | |
/// | names containing TEXT or CLOB; MEMO, LONGCHAR, NOTE | ftMemo / ftWideMemo | text without a size limit |
/// | CHAR, CHARACTER, NCHAR, NATIVE CHARACTER | ftFixedChar / ftFixedWideChar | |
/// | any other name containing CHAR (VARCHAR, NVARCHAR, VARYING CHARACTER…) | ftString / ftWideString | |
/// | no declared type (expressions) | by the first row's value: integer ftLargeint, real ftFloat, blob ftBlob, text or no row string | |
/// | anything else (GUID, JSON, ENUM…) | ftString / ftWideString | SQLite gives such names numeric affinity, but their values are usually text |
class SqliteTypeMap
{
public:
    SqliteTypeMap(bool unicode, bool nativeDate) : m_unicode(unicode), m_nativeDate(nativeDate) {}

    /// The column `name` declared as `declaredType`. For an empty declared type
    /// `firstValueStorageClass` (SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or
    /// SQLITE_NULL, the last also when there is no row) decides.
    ColumnDef column(const QString &name, const QString &declaredType, int firstValueStorageClass) const;

private:
    FieldType codeFor(const QString &baseName) const;
    FieldType stringCode() const { return m_unicode ? ftWideString : ftString; }

    bool m_unicode;
    bool m_nativeDate;
};

} // namespace dbc
