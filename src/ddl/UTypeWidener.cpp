#include "ddl/UTypeWidener.h"

#include "db/UTableInfo.h"
#include "log/ULog.h"
#include "platform/dbc/Query.h"

#include <QRegularExpression>

#include <limits>

namespace {

// Long is the 32-bit Access integer: -2147483648 to 2147483647.
constexpr qint64 LongMin = std::numeric_limits<qint32>::min();
constexpr qint64 LongMax = std::numeric_limits<qint32>::max();
// Integers a Double holds exactly.
constexpr qint64 DoubleExactMax = qint64(1) << 53;
// The longest text a double takes ("-1.2345678901234567e-308").
constexpr int LongestRealText = 24;
// Beyond 255 a text needs a Memo (see TextType).
constexpr int AccessTextMax = 255;
// The largest precision a Decimal takes here; checked when a Decimal's integer digits are widened.
constexpr int AccessDecimalMaxPrecision = 28;
// Digits of the largest 64-bit integer: a Decimal of 19 digits before the point holds them all.
constexpr int Int64Digits = 19;

const QString LargeIntegerType = QStringLiteral("decimal(19,0)");
const QString DoubleType = QStringLiteral("double");
const QString LongType = QStringLiteral("integer");
const QString MemoType = QStringLiteral("longchar");
const QString OleType = QStringLiteral("longbinary");

// Embedded double quotes are doubled: a"b becomes "a""b".
QString QuoteSqlite(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString EscapeLiteral(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return escaped;
}

// The numbers of a type text's parentheses: "decimal(10,2)" gives 10 and 2.
QList<int> TypeArguments(const QString &type)
{
    // Only the first parenthesised group counts: "decimal( 10 , 2 )" gives 10 and 2, "varchar(50)"
    // gives 50, "double" gives nothing.
    static const QRegularExpression arguments(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    const QRegularExpressionMatch match = arguments.match(type);
    QList<int> numbers;
    if (!match.hasMatch())
        return numbers;
    numbers.append(match.captured(1).toInt());
    if (!match.captured(2).isEmpty())
        numbers.append(match.captured(2).toInt());
    return numbers;
}

// "Decimal(10,2)" gives "decimal"; a type without parentheses is only trimmed and lowered.
QString BaseName(const QString &type)
{
    const int open = type.indexOf(QLatin1Char('('));
    return (open < 0 ? type : type.left(open)).trimmed().toLower();
}

enum class Family { Text, Memo, Binary, Ole, Integer, Boolean, Real, Decimal, Date, Other };

// The base must already be lower case, since the lists are matched exactly; an unlisted base is
// Other, which Decide treats like a text.
Family FamilyOf(const QString &base)
{
    static const QStringList texts{"varchar", "text", "char", "nvarchar", "nchar", "string", "alphanumeric", "character"};
    static const QStringList memos{"longchar", "memo", "longtext", "note", "ntext"};
    static const QStringList binaries{"binary", "varbinary"};
    static const QStringList oles{"longbinary", "oleobject", "general", "image", "ole object"};
    static const QStringList integers{"integer", "int", "long", "integer4", "smallint", "short", "integer2", "byte",
                                      "tinyint", "integer1", "counter", "autoincrement"};
    static const QStringList booleans{"bit", "yesno", "boolean", "logical", "logical1"};
    static const QStringList reals{"double", "numeric", "number", "float", "float8", "ieeedouble", "real", "single",
                                   "float4", "ieeesingle", "currency", "money"};
    static const QStringList decimals{"decimal", "dec"};
    static const QStringList dates{"date", "datetime", "time", "timestamp"};
    for (const auto &[names, family] : {std::pair{&texts, Family::Text}, {&memos, Family::Memo},
                                        {&binaries, Family::Binary}, {&oles, Family::Ole},
                                        {&integers, Family::Integer}, {&booleans, Family::Boolean},
                                        {&reals, Family::Real}, {&decimals, Family::Decimal}, {&dates, Family::Date}}) {
        if (names->contains(base))
            return family;
    }
    return Family::Other;
}

// Only meaningful for the Integer family: byte names give 0 to 255, short names -32768 to 32767,
// every other name the Long range.
std::pair<qint64, qint64> IntegerRange(const QString &base)
{
    if (base == QLatin1String("byte") || base == QLatin1String("tinyint") || base == QLatin1String("integer1"))
        return {0, 255};
    if (base == QLatin1String("smallint") || base == QLatin1String("short") || base == QLatin1String("integer2"))
        return {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    return {LongMin, LongMax};
}

// The Access text type of texts up to length units: Text(n), or Memo past 255 (Text(255) for an
// indexed column, which Access cannot index as a Memo).
QString TextType(qint64 length, bool indexed)
{
    // A length of 0 still gives varchar(1); 300 gives varchar(255) for an indexed column and
    // longchar otherwise.
    if (length > AccessTextMax)
        return indexed ? QStringLiteral("varchar(255)") : MemoType;
    return QStringLiteral("varchar(%1)").arg(std::max<qint64>(length, 1));
}

// The longest text any value takes: texts as counted, integers with their digits, doubles at most
// LongestRealText.
qint64 LongestAsText(const TTypeWidener::ColumnStats &stats)
{
    // Any double may take up to 24 characters, so a column with reals is sized for that even if
    // its texts are shorter.
    return std::max(stats.maxTextLength, stats.reals > 0 ? qint64(LongestRealText) : qint64(0));
}

bool BeyondDouble(const TTypeWidener::ColumnStats &stats)
{
    // 2^53 is 9007199254740992; a larger integer such as 9007199254740993 has no exact double. The
    // integer count guards the check because the min and max carry no meaning when no integer was
    // seen.
    return stats.integers > 0 && (stats.minInteger < -DoubleExactMax || stats.maxInteger > DoubleExactMax);
}

bool OutsideLong(const TTypeWidener::ColumnStats &stats)
{
    return stats.integers > 0 && (stats.minInteger < LongMin || stats.maxInteger > LongMax);
}

// The exact numeric type of the integers and doubles a column holds.
TTypeWidener::Decision NumberType(const TTypeWidener::ColumnStats &stats, bool indexed, const QString &reason)
{
    // Reals together with integers past 2^53 fit no single numeric type exactly, so they become
    // text; reals alone become Double, integers outside Long decimal(19,0), and other integers
    // Long.
    if (stats.reals > 0 && BeyondDouble(stats))
        return {TextType(LongestAsText(stats), indexed), QStringLiteral("the source holds values of several kinds")};
    if (stats.reals > 0)
        return {DoubleType, reason};
    if (OutsideLong(stats))
        return {LargeIntegerType, QStringLiteral("the source holds integers outside Long's range")};
    return {LongType, reason};
}

// The aggregates of one column packed into one result column, so that a table of any width
// takes one query with as many result columns as it has columns.
QString ColumnAggregates(const QString &column, const QString &decimalType)
{
    // For decimal(10,2) a numeric value misfits when abs(x) >= 1e8 (more than 10-2 integer digits)
    // or when a real has more than two decimals: 3.14159 * 1e2 = 314.159, which differs from
    // round(314.159). Without a decimal type the misfit count is the constant 0.
    const QString q = QuoteSqlite(column);
    QString misfits = QStringLiteral("0");
    const QList<int> arguments = TypeArguments(decimalType);
    if (!arguments.isEmpty()) {
        const int precision = arguments.at(0);
        const int scale = arguments.size() > 1 ? arguments.at(1) : 0;
        misfits = QStringLiteral("sum(typeof(%1) IN ('integer','real') AND (abs(%1) >= 1e%2 OR (typeof(%1)='real' "
                                 "AND %1*1e%3 <> round(%1*1e%3))))")
                      .arg(q)
                      .arg(precision - scale)
                      .arg(scale);
    }
    // Eleven numbers in the order ParseStats reads them. A text's length adds a third of its extra
    // UTF-8 bytes to its characters, so one four-byte character counts 1 + 3/3 = 2. Texts not
    // dates are those julianday cannot read that have no digit or exceed 40 characters;
    // non-Booleans are numbers other than 0, 1, -1 and texts outside the listed truth words.
    return QStringLiteral("printf('%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d', "
                          "sum(typeof(%1)='integer'), sum(typeof(%1)='real'), sum(typeof(%1)='text'), "
                          "sum(typeof(%1)='blob'), min(CASE WHEN typeof(%1)='integer' THEN %1 END), "
                          "max(CASE WHEN typeof(%1)='integer' THEN %1 END), "
                          "max(CASE typeof(%1) WHEN 'text' THEN length(%1) + (length(CAST(%1 AS BLOB)) - length(%1)) / 3 "
                          "WHEN 'integer' THEN length(%1) END), "
                          "max(CASE WHEN typeof(%1)='blob' THEN length(%1) END), "
                          "sum(typeof(%1)='text' AND julianday(%1) IS NULL AND (%1 NOT GLOB '*[0-9]*' OR length(%1) > 40)), %2, "
                          "sum(typeof(%1) IN ('integer','real') AND %1 NOT IN (0, 1, -1) OR typeof(%1)='text' AND "
                          "lower(trim(%1)) NOT IN ('true','false','yes','no','on','off','-1','0','1')))")
        .arg(q, misfits);
}

// The positions must match the printf in ColumnAggregates; a missing or unreadable part gives 0.
TTypeWidener::ColumnStats ParseStats(const QString &packed)
{
    const QStringList parts = packed.split(QLatin1Char(','));
    const auto at = [&](int i) { return i < parts.size() ? parts.at(i).toLongLong() : 0; };
    TTypeWidener::ColumnStats stats;
    stats.integers = at(0);
    stats.reals = at(1);
    stats.texts = at(2);
    stats.blobs = at(3);
    stats.minInteger = at(4);
    stats.maxInteger = at(5);
    stats.maxTextLength = at(6);
    stats.maxBlobLength = at(7);
    stats.textsNotDates = at(8);
    stats.decimalMisfits = at(9);
    stats.nonBooleans = at(10);
    return stats;
}

// Each widening goes to both the command-line log and the global log, with types in their Access
// names.
void LogWidening(const QString &column, const QString &from, const QString &to, const QString &reason)
{
    const QString line = column + QStringLiteral(": ") + TTypeWidener::DisplayName(from) + QStringLiteral(" widened to ")
                         + TTypeWidener::DisplayName(to) + QStringLiteral(": ") + reason;
    TLog::CmdLine()->Info(line);
    TLog::Global()->Info(line);
}

} // namespace

TTypeWidener::TTypeWidener(dbc::Connection *source)
    : Source(source)
{
}

// table_xinfo lists every column in table order, generated ones included. position counts each
// column except hidden-1 ones, so an added generated column is inserted where "SELECT *" returns
// it.
void TTypeWidener::AddGeneratedColumns(const QString &sourceTable, TTableInfo &info) const
{
    dbc::Query query(Source);
    query.setSql(QStringLiteral("PRAGMA table_xinfo('") + EscapeLiteral(sourceTable) + QStringLiteral("')"));
    query.open();
    int position = 0;
    for (; !query.eof(); query.next()) {
        const QString name = query.fieldByName(QStringLiteral("name")).asString();
        const int hidden = query.fieldByName(QStringLiteral("hidden")).asString().toInt();
        // 2 and 3 are virtual and stored generated columns; 1 marks a virtual table's hidden
        // column, which "SELECT *" does not read either.
        if (hidden == 1)
            continue;
        // A name already in the definition is not added again; generated columns are recorded as
        // nullable.
        if (hidden >= 2 && !info.FieldNames.contains(name)) {
            const QString type = query.fieldByName(QStringLiteral("type")).asString();
            info.FieldNames.insert(position, name);
            info.FieldTypes.insert(position, name + QLatin1Char('=') + type);
            info.NotNulls.addPair(name, QStringLiteral("0"));
            const QString line = name + QStringLiteral(": generated column, copied as an ordinary column holding its values");
            TLog::CmdLine()->Info(line);
            TLog::Global()->Info(line);
        }
        ++position;
    }
}

// One entry per row of foreign_key_list, so a column used by two keys appears twice, and each
// column of a composite key appears once per key.
QStringList TTypeWidener::ForeignKeyColumns(const QString &sourceTable) const
{
    dbc::Query query(Source);
    query.setSql(QStringLiteral("PRAGMA foreign_key_list('") + EscapeLiteral(sourceTable) + QStringLiteral("')"));
    query.open();
    QStringList columns;
    for (; !query.eof(); query.next())
        columns.append(query.fieldByName(QStringLiteral("from")).asString());
    return columns;
}

// With no columns there would be no expression to select, so nothing is queried.
void TTypeWidener::Widen(const QString &sourceTable, TTableInfo &destInfo, const QStringList &indexed) const
{
    if (destInfo.FieldNames.isEmpty())
        return;
    QStringList expressions;
    for (const QString &column : destInfo.FieldNames) {
        const QString type = destInfo.FieldTypes.value(column).trimmed().toLower();
        // Only a Decimal column passes its type, so misfits are counted for Decimals alone.
        expressions.append(ColumnAggregates(column, FamilyOf(BaseName(type)) == Family::Decimal ? type : QString()));
    }
    dbc::Query query(Source);
    // Aggregates without GROUP BY give a single row; result column i belongs to FieldNames[i].
    query.setSql(QStringLiteral("SELECT ") + expressions.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                 + QuoteSqlite(sourceTable));
    query.open();
    if (query.eof())
        return;
    for (int i = 0; i < destInfo.FieldNames.count(); ++i) {
        const QString column = destInfo.FieldNames.at(i);
        const QString type = destInfo.FieldTypes.value(column).trimmed();
        const ColumnStats stats = ParseStats(query.field(i).asString());
        // A primary-key column counts as indexed even when no index lists it, so it never widens
        // into a Memo.
        const bool isIndexed = indexed.contains(column, Qt::CaseInsensitive) || TTableInfo::IsTrue(destInfo.PrimaryKeys, column);
        const Decision decision = Decide(type, stats, isIndexed);
        // An empty decision or the same type (ignoring case) leaves the definition untouched.
        if (decision.type.isEmpty() || decision.type.compare(type, Qt::CaseInsensitive) == 0)
            continue;
        LogWidening(column, type, decision.type, decision.reason);
        destInfo.FieldTypes.setValue(column, decision.type);
    }
}

// The checks run in a fixed order: blobs first, then binary and OLE columns, Memos, texts and
// unknown types, dates, texts stored in non-Boolean columns, and last the numeric families.
TTypeWidener::Decision TTypeWidener::Decide(const QString &accessType, const ColumnStats &stats, bool indexed)
{
    const QString type = accessType.trimmed().toLower();
    const QString base = BaseName(type);
    const Family family = FamilyOf(base);
    const QList<int> arguments = TypeArguments(type);
    const qint64 longest = LongestAsText(stats);
    const QString otherKinds = QStringLiteral("the source holds values of other kinds");

    if (stats.blobs > 0) {
        if (family == Family::Ole)
            return {};
        // varbinary(100) keeps its type for blobs up to 100 bytes; a 150-byte blob makes it
        // longbinary.
        if (family == Family::Binary && (arguments.isEmpty() || stats.maxBlobLength <= arguments.at(0)))
            return {};
        return {OleType, family == Family::Binary ? QStringLiteral("the source holds longer values") : otherKinds};
    }
    // Without blobs, a binary column gets every value as bytes: numbers and texts as their text.
    if (family == Family::Binary || family == Family::Ole) {
        // Numbers and texts are compared by their text length against the declared byte size.
        if (family == Family::Binary && !arguments.isEmpty() && longest > arguments.at(0))
            return {OleType, QStringLiteral("the source holds longer values")};
        return {};
    }
    if (family == Family::Memo)
        return {};
    if (family == Family::Text || family == Family::Other) {
        // A text or unknown type without a size is checked against 255.
        const qint64 limit = arguments.isEmpty() ? AccessTextMax : arguments.at(0);
        if (longest > limit)
            return {TextType(longest, indexed), QStringLiteral("the source holds longer values")};
        return {};
    }
    if (family == Family::Date) {
        // Any number in a date column, or a text that is not a date, makes the whole column text.
        if (stats.textsNotDates > 0 || stats.integers > 0 || stats.reals > 0)
            return {TextType(longest, indexed), QStringLiteral("the source holds values that are not dates")};
        return {};
    }
    // The writer reads a Yes/No column's texts such as "true" and "no"; other texts need a text.
    if (stats.texts > 0 && (family != Family::Boolean || stats.nonBooleans > 0))
        return {TextType(longest, indexed), otherKinds};

    switch (family) {
    case Family::Integer: {
        // Example: smallint holding 40000 becomes integer (Long); holding 3000000000 it becomes
        // decimal(19,0).
        const auto [low, high] = IntegerRange(base);
        if (stats.reals > 0)
            return NumberType(stats, indexed, QStringLiteral("the source holds fractional numbers"));
        if (stats.integers > 0 && (stats.minInteger < low || stats.maxInteger > high)) {
            if (OutsideLong(stats))
                return {LargeIntegerType, QStringLiteral("the source holds integers outside Long's range")};
            return {LongType, QStringLiteral("the source holds integers outside the column's range")};
        }
        return {};
    }
    case Family::Real:
        // A Real column only widens past 2^53: to text when reals are also present, otherwise to
        // decimal(19,0).
        if (BeyondDouble(stats))
            return stats.reals > 0 ? Decision{TextType(longest, indexed), QStringLiteral("the source holds values of several kinds")}
                                   : Decision{LargeIntegerType, QStringLiteral("the source holds integers beyond Double's precision")};
        return {};
    case Family::Decimal: {
        if (stats.decimalMisfits == 0)
            return {};
        // A missing scale is taken as 0.
        const int scale = arguments.size() > 1 ? arguments.at(1) : 0;
        if (stats.reals > 0)
            return NumberType(stats, indexed, QStringLiteral("the source holds numbers beyond the declared precision"));
        // decimal(10,2) with oversized integers becomes decimal(21,2), since 2 + 19 = 21 <= 28;
        // with scale 10, 29 exceeds 28 and NumberType decides instead.
        if (scale + Int64Digits <= AccessDecimalMaxPrecision)
            return {QStringLiteral("decimal(%1,%2)").arg(scale + Int64Digits).arg(scale),
                    QStringLiteral("the source holds numbers beyond the declared precision")};
        return NumberType(stats, indexed, QStringLiteral("the source holds numbers beyond the declared precision"));
    }
    case Family::Boolean:
        // A Yes/No column holding 2 becomes Long through NumberType; one holding 0.5 becomes
        // Double.
        if (stats.nonBooleans > 0)
            return NumberType(stats, indexed, QStringLiteral("the source holds numbers other than 0 and 1"));
        return {};
    default:
        return {};
    }
}

// "varchar(50)" gives TEXT(50), "varchar" TEXT(255), "counter" COUNTER, "tinyint" BYTE,
// "timestamp" DATETIME; other families such as "decimal(19,0)" fall to the default and give
// DECIMAL(19,0).
QString TTypeWidener::DisplayName(const QString &accessType)
{
    const QString type = accessType.trimmed().toLower();
    const QString base = BaseName(type);
    const QList<int> arguments = TypeArguments(type);
    const QString size = type.contains(QLatin1Char('(')) ? type.mid(type.indexOf(QLatin1Char('('))).toUpper() : QString();
    switch (FamilyOf(base)) {
    case Family::Text:
        return QStringLiteral("TEXT(%1)").arg(arguments.isEmpty() ? AccessTextMax : arguments.at(0));
    case Family::Memo:
        return QStringLiteral("MEMO");
    case Family::Ole:
        return QStringLiteral("OLE OBJECT");
    case Family::Integer:
        // Integer names with the Long range are Long or Counter; the others are told apart by
        // their minimum, 0 for Byte.
        if (IntegerRange(base).second == LongMax)
            return base == QLatin1String("counter") || base == QLatin1String("autoincrement") ? QStringLiteral("COUNTER")
                                                                                             : QStringLiteral("LONG");
        return IntegerRange(base).first == 0 ? QStringLiteral("BYTE") : QStringLiteral("INTEGER");
    case Family::Real:
        if (base == QLatin1String("real") || base == QLatin1String("single") || base == QLatin1String("float4")
            || base == QLatin1String("ieeesingle"))
            return QStringLiteral("SINGLE");
        if (base == QLatin1String("currency") || base == QLatin1String("money"))
            return QStringLiteral("CURRENCY");
        return QStringLiteral("DOUBLE");
    case Family::Boolean:
        return QStringLiteral("YESNO");
    case Family::Date:
        return QStringLiteral("DATETIME");
    default:
        return base.toUpper() + size;
    }
}
