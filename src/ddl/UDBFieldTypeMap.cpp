#include "ddl/UDBFieldTypeMap.h"

#include "db/UDBUtil.h"
#include "log/ULog.h"

namespace {

const QString OtherType = QStringLiteral("other");

// The text between the first "(" and the ")" after it; empty without both.
QString TextInParentheses(const QString &Text)
{
    const qsizetype open = Text.indexOf(QLatin1Char('('));
    if (open < 0)
        return {};
    const qsizetype close = Text.indexOf(QLatin1Char(')'), open + 1);
    if (close < 0)
        return {};
    return Text.mid(open + 1, close - open - 1);
}

// The declared length of a suffix such as "(300)"; 0 when it has none or it is no number.
qlonglong DeclaredLength(const QString &Suffix)
{
    bool ok = false;
    const qlonglong length = TextInParentheses(Suffix).toLongLong(&ok);
    return ok ? length : 0;
}

// Whether an Access type text is declared with a size: text, binary and numeric columns.
bool TakesLength(const QString &AccessType)
{
    static const QStringList sized{"varchar", "binary", "numeric"};
    return sized.contains(AccessType);
}

// DECIMAL(p,s) as Access's Decimal holds it; without a precision Access can hold (1 to 28
// digits, a scale within it) the values are kept in a Double.
QString ExactDecimalType(const QString &Suffix)
{
    const QStringList parts = TextInParentheses(Suffix).split(QLatin1Char(','));
    bool precisionOk = false;
    bool scaleOk = true;
    const int precision = parts.value(0).trimmed().toInt(&precisionOk);
    const int scale = parts.size() > 1 ? parts.at(1).trimmed().toInt(&scaleOk) : 0;
    if (parts.size() > 2 || !precisionOk || !scaleOk || precision < 1 || precision > 28 || scale < 0 || scale > precision)
        return QStringLiteral("double");
    return QStringLiteral("decimal(%1,%2)").arg(precision).arg(scale);
}

QString NormalizedKind(const QString &Kind)
{
    return NormalizeDBTypeName(Kind).toLower();
}

} // namespace

bool IsVarcharWithLength(const QString &TypeText)
{
    return TypeText.contains(QLatin1String("varchar")) && TypeText.contains(QLatin1Char('('))
           && TypeText.contains(QLatin1Char(')'));
}

TDBFieldTypeMap::TDBFieldTypeMap()
{
    // SQLite declares REAL as an 8-byte float, so it maps to the generic "double": the generic
    // "real" ends as Access REAL, a 4-byte Single, which would round every value silently.
    // "float " and "decimal " keep their trailing blank: they match names written with a blank
    // before the parenthesis, such as "decimal (10,2)".
    // Integers land in a 32-bit Long: a larger SQLite integer is refused with its row by Access,
    // never cut. Names the map does not list (bigint, double, timestamp…) become 255-character
    // texts, which hold the source's text of such a value with every digit.
    //
    // Declared 64-bit integers and floating-point names that the map once sent to text get the
    // Access number types that hold their values: BIGINT and INT8 a Decimal(19,0) (every 64-bit
    // integer has at most 19 digits), FLOAT, DOUBLE and their spellings a Double, DECIMAL(p,s)
    // a Decimal(p,s) (a Double when Access's 28 digits cannot hold the declaration). NUMERIC and
    // the blank-spelled "decimal (p,s)" keep their Double, as tables created before expect.
    FSqliteSourceMap = {
        "integer=bigint",    "int=bigint",        "tinyint=int",      "numeric=numeric",
        "real=double",       "float =float",      "decimal =decimal", "nvarchar=nvarchar",
        "nchar=nchar",       "varchar=varchar",   "char=char",        "date=date",
        "datetime=datetime", "text=clob",         "ntext=nclob",      "clob=clob",
        "blob=blob",         "boolean=bit",       "bit=bit",          "bigint=largeint",
        "int8=largeint",     "unsigned big int=largeint",             "float=double",
        "double=double",     "double precision=double",               "float4=double",
        "float8=double",     "decimal=exactdecimal",
    };
    FAccessDestMap = {
        "char=varchar",        "nchar=varchar",     "varchar=varchar",  "nvarchar=varchar",
        "blob=longbinary",     "clob=longchar",     "nclob=longchar",   "raw=binary",
        "bigint=integer",      "int=integer",       "bit=bit",          "xml=longchar",
        "date=date",           "time=time",         "datetime=datetime", "timestamp=timestamp",
        "real=real",           "double=double",     "decimal=numeric",  "float=numeric",
        "numeric=numeric",     "money=currency",    "other=varchar",
        "largeint=decimal(19,0)", "exactdecimal=decimal",
    };
}

const StringList *TDBFieldTypeMap::FindMap(
    const QString &Kind, const std::vector<std::pair<QString, const StringList *>> &Maps,
    bool &Known)
{
    for (const auto &[kind, map] : Maps) {
        if (kind == Kind) {
            Known = true;
            return map;
        }
    }
    Known = false;
    return nullptr;
}

void TDBFieldTypeMap::SetSourceKind(const QString &Kind)
{
    const QString kind = NormalizedKind(Kind);
    bool known = false;
    const StringList *map = FindMap(kind,
                                   {{"access", nullptr},
                                    {"mssql", nullptr},
                                    {"oracle", nullptr},
                                    {"mysql", nullptr},
                                    {"db2", nullptr},
                                    {"postgres", nullptr},
                                    {"sqlite", &FSqliteSourceMap},
                                    {"dbf", &FSqliteSourceMap}},
                                   known);
    if (!known)
        return;
    FSourceMap = map;
    FSourceKindName = Kind;
    FSourceKind = kind;
}

void TDBFieldTypeMap::SetDestKind(const QString &Kind)
{
    const QString kind = NormalizedKind(Kind);
    bool known = false;
    const StringList *map = FindMap(kind,
                                   {{"access", &FAccessDestMap},
                                    {"mssql", nullptr},
                                    {"oracle", nullptr},
                                    {"mysql", nullptr},
                                    {"db2", nullptr},
                                    {"postgres", nullptr},
                                    {"sqlite", nullptr},
                                    {"dbf", nullptr}},
                                   known);
    if (!known)
        return;
    FDestMap = map;
    FDestKindName = Kind;
    FDestKind = kind;
}

QString TDBFieldTypeMap::GenericTypeName(const QString &TypeText, const QString &BaseName,
                                         QString &Suffix) const
{
    if (FSourceMap->indexOfName(BaseName) < 0)
        return OtherType;
    if (FSourceKind != QLatin1String("sqlite")
        || !TypeText.contains(QLatin1String("varchar"), Qt::CaseInsensitive))
        return FSourceMap->value(BaseName);
    // SQLite keeps text of any length in a varchar, so a long declared length asks for a memo.
    if (DeclaredLength(Suffix) >= 256) {
        Suffix.clear();
        return QStringLiteral("clob");
    }
    return {};
}

QString TDBFieldTypeMap::AdjustSize(const QString &TypeText) const
{
    static const QStringList bareCharTypes{"varchar", "varchar2", "nvarchar",
                                           "nvarchar2", "char", "nchar"};
    if (bareCharTypes.contains(TypeText))
        return TypeText + QStringLiteral("(255)");
    if (IsVarcharWithLength(TypeText)) {
        const QString length = TextInParentheses(TypeText);
        bool isNumber = false;
        length.toLongLong(&isNumber);
        if (!isNumber && length != QLatin1String("MAX"))
            return TypeText.left(TypeText.indexOf(QLatin1Char('('))) + QStringLiteral("(255)");
    }
    // Only the Access destination map is built, so its limits are the ones that apply: Access
    // text columns hold at most 255 characters, and its NUMERIC takes no precision.
    if (TypeText.contains(QLatin1String("numeric")))
        return QStringLiteral("numeric");
    if (IsVarcharWithLength(TypeText) && DeclaredLength(TypeText) >= 256)
        return QStringLiteral("longchar");
    return TypeText;
}

QString TDBFieldTypeMap::ConvertType(const QString &TypeText) const
{
    if (!FSourceMap || !FDestMap)
        return {};

    QString baseName = TypeText.trimmed().toLower();
    if (baseName.contains(QLatin1Char('(')) && !baseName.contains(QLatin1String("(max)")))
        baseName.truncate(baseName.indexOf(QLatin1Char('(')));

    // The declared length is found whatever the case of the type name: VARCHAR(1000) must not
    // lose its length and shrink to a 255-character column.
    const qsizetype at = TypeText.indexOf(baseName, 0, Qt::CaseInsensitive);
    QString suffix = at < 0 ? QString() : TypeText.mid(at + baseName.size());

    const QString generic = GenericTypeName(TypeText, baseName, suffix);
    QString result = FDestMap->value(generic);
    if (result.isEmpty())
        result = FDestMap->value(OtherType);
    if (result == QLatin1String("decimal"))
        result = ExactDecimalType(suffix);

    // A parenthesis is a length only for character types: "float(10)" kept as text must not
    // become varchar(10), too short for its values, and "int(11)" must not become the invalid
    // "integer(11)".
    const bool lengthApplies = TakesLength(result)
                               && (generic != OtherType || baseName.contains(QLatin1String("char")));
    if (!lengthApplies || suffix == QLatin1String("(,)"))
        suffix.clear();
    else if (suffix == QLatin1String("(0)"))
        suffix = QStringLiteral("(255)");
    result = AdjustSize((result + suffix).trimmed());

    TLog::Global()->Debug(QStringLiteral("TDBFieldTypeMap.ConvertType: ") + FSourceKindName
                          + QLatin1Char(' ') + TypeText + QStringLiteral(" => ")
                          + FDestKindName + QLatin1Char(' ') + result);
    return result;
}

StringList TDBFieldTypeMap::ConvertTypes(const StringList &Types) const
{
    if (FSourceKind == FDestKind)
        return Types;
    StringList converted;
    for (int i = 0; i < Types.count(); ++i)
        converted.addPair(Types.name(i), ConvertType(Types.valueFromIndex(i)));
    return converted;
}
