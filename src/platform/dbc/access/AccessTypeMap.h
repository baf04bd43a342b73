// Field type codes and values of Access columns.
#pragma once

#include "../ColumnDef.h"

#include <QString>
#include <QVariant>

#include <accessdb/Column.h>
#include <accessdb/Value.h>

namespace dbc {

/// Chooses the field type code of an Access column and turns the engine's values into the
/// layer's values ("wide" codes with "UseUnicode"):
///
/// | Access type | Code | Why |
/// |---|---|---|
/// | Text(n) | ftString / ftWideString, size n | |
/// | Memo (Long Text) | ftMemo / ftWideMemo | |
/// | Yes/No | ftBoolean | |
/// | Byte | ftSmallint | the narrowest code the program treats as an integer that holds 0…255 |
/// | Integer | ftSmallint | |
/// | Long Integer | ftInteger | |
/// | AutoNumber | ftAutoInc | |
/// | Large Number | ftLargeint | |
/// | Single | ftFloat | the program's number rules know ftFloat, not ftSingle |
/// | Double | ftFloat | |
/// | Currency | ftCurrency | value: exact decimal text |
/// | Decimal(p,s) | ftFMTBcd | value: exact decimal text; a double would lose digits beyond 15 |
/// | Date/Time | ftDateTime | |
/// | Date/Time Extended | ftTimeStamp | value: text with up to seven fraction digits |
/// | Binary(n) | ftBytes (fixed) / ftVarBytes, size n | |
/// | OLE Object | ftBlob | |
/// | Replication ID | ftGuid, size 38 | value: "{…}" text |
/// | attachment, multi-value | ftInteger | the value is the key into the hidden table |
/// | anything the engine cannot decode | ftBlob | the raw bytes |
class AccessTypeMap
{
public:
    explicit AccessTypeMap(bool unicode) : m_unicode(unicode) {}

    ColumnDef column(const accessdb::Column &column, bool unicodeText) const;
    /// The column `name` of a statement's result, whose type only its values tell: `value` is
    /// its first row's value (NULL when there is none). Integers give ftInteger, or ftLargeint
    /// beyond 32 bits; doubles ftFloat; text a string code; bytes ftBlob; exact decimals
    /// ftFMTBcd; dates ftDateTime (extended ones ftTimeStamp); Replication IDs ftGuid; NULL a
    /// string code.
    ColumnDef columnForValue(const QString &name, const accessdb::Value &value) const;
    /// The engine's value as the layer's value: bool, qint64, double, QString, QByteArray or
    /// QDateTime; null for NULL.
    static QVariant value(const accessdb::Value &value);

private:
    bool m_unicode;
};

} // namespace dbc
