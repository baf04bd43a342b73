/*
 * Turns a SQLite column's declared type into a ColumnDef. The text is normalized, and any numbers
 * in parentheses become size, or precision and scale. The name before the parentheses then goes
 * through the ordered rules in codeFor. With nothing declared, as for an expression, the storage
 * class of the first row's value picks the code.
 */
#include "SqliteTypeMap.h"

#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

namespace dbc {

namespace {

bool isOneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *n : names) {
        if (name == QLatin1String(n))
            return true;
    }
    return false;
}

} // namespace

ColumnDef SqliteTypeMap::column(const QString &name, const QString &declaredType, int firstValueStorageClass) const
{
    ColumnDef def;
    def.name = name;
    // simplified() trims and folds whitespace runs to one blank and toUpper makes matching
    // case-blind, so "unsigned  big int" matches "UNSIGNED BIG INT" exactly.
    const QString declared = declaredType.simplified().toUpper();
    const int open = declared.indexOf(u'(');
    const QString base = (open < 0 ? declared : declared.left(open)).trimmed();
    if (open >= 0) {
        static const QRegularExpression numbers(QStringLiteral("\\d+"));
        QStringList sizes;
        // Every digit run after the parenthesis counts: "DECIMAL(10, 2)" gives precision 10, scale
        // 2 and size 0, while "VARCHAR(40)" gives size and precision 40.
        for (auto it = numbers.globalMatch(declared.mid(open)); it.hasNext();)
            sizes.append(it.next().captured());
        if (!sizes.isEmpty())
            def.size = def.precision = sizes.at(0).toInt();
        if (sizes.size() > 1) {
            def.scale = sizes.at(1).toInt();
            def.size = 0;
        }
    }
    // A type of only "(10)" leaves the base empty, so it keeps the size read above but is typed by
    // its first value.
    if (!base.isEmpty()) {
        def.declaredType = codeFor(base);
        // Without NativeDate a date column reports the string code as its type while declaredType
        // keeps the date code.
        def.type = !m_nativeDate && isDateFieldType(def.declaredType) ? stringCode() : def.declaredType;
        return def;
    }
    switch (firstValueStorageClass) {
    case SQLITE_INTEGER:
        def.type = ftLargeint;
        break;
    case SQLITE_FLOAT:
        def.type = ftFloat;
        break;
    case SQLITE_BLOB:
        def.type = ftBlob;
        break;
    default:
        def.type = stringCode();
        break;
    }
    return def;
}

FieldType SqliteTypeMap::codeFor(const QString &base) const
{
    // The first matching rule wins, so the bare INT test relies on the BIGINT and SMALLINT
    // families being caught before it.
    if (isOneOf(base, {"DATE", "TIME", "DATETIME", "SMALLDATETIME", "TIMESTAMP"})) {
        if (base == QLatin1String("DATE"))
            return ftDate;
        if (base == QLatin1String("TIME"))
            return ftTime;
        return base == QLatin1String("TIMESTAMP") ? ftTimeStamp : ftDateTime;
    }
    if (isOneOf(base, {"BOOLEAN", "BOOL", "BIT", "YESNO", "LOGICAL"}))
        return ftBoolean;
    if (isOneOf(base, {"BIGINT", "INT8", "UNSIGNED BIG INT"}))
        return ftLargeint;
    if (isOneOf(base, {"SMALLINT", "INT2", "TINYINT"}))
        return ftSmallint;
    if (base.contains(QLatin1String("INT")))
        return ftInteger;
    if (isOneOf(base, {"MONEY", "SMALLMONEY", "CURRENCY"}))
        return ftCurrency;
    if (isOneOf(base, {"NUMERIC", "DECIMAL", "NUMBER"}) || base.contains(QLatin1String("REAL"))
        || base.contains(QLatin1String("FLOA")) || base.contains(QLatin1String("DOUB")))
        return ftFloat;
    if (base == QLatin1String("BINARY"))
        return ftBytes;
    if (base == QLatin1String("VARBINARY"))
        return ftVarBytes;
    if (base.contains(QLatin1String("BLOB")) || isOneOf(base, {"IMAGE", "LONGBINARY", "OLEOBJECT", "GENERAL"}))
        return ftBlob;
    if (base.contains(QLatin1String("TEXT")) || base.contains(QLatin1String("CLOB"))
        || isOneOf(base, {"MEMO", "LONGCHAR", "NOTE"}))
        return m_unicode ? ftWideMemo : ftMemo;
    if (isOneOf(base, {"CHAR", "CHARACTER", "NCHAR", "NATIVE CHARACTER"}))
        return m_unicode ? ftFixedWideChar : ftFixedChar;
    return stringCode();
}

} // namespace dbc
