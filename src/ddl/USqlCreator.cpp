#include "ddl/USqlCreator.h"

#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "db/UTableStruct.h"
#include "ddl/UFieldTypeUtil.h"
#include "log/ULog.h"
#include "parse/UDateFormatParser.h"
#include "util/Exception.h"

#include <QLocale>

#include <cmath>

using namespace dbc;

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString NullLiteral = QStringLiteral("null");

// Parameter names are at most 30 characters: the limit of the databases with the shortest names.
constexpr int ParamNameLength = 30;
constexpr int ParamSuffixRoom = 4;

bool IsParamNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// A column name as a parameter name: "p_" + the name with line breaks removed, the text from the
// first "/" on dropped and every other character that cannot stand in a parameter name ("a b",
// "Price+Tax", "a,b") made "_", cut to leave room for the "_0" suffix. A parameter name ends at
// the first such character, so keeping one would bind a different name.
QString ParamBaseName(const QString &Column)
{
    QString stem = QStringLiteral("p_");
    for (const QChar c : Column) {
        if (c == u'/')
            break;
        if (c == u'\r' || c == u'\n')
            continue;
        stem += IsParamNameChar(c) ? c : QChar(u'_');
    }
    return stem.left(ParamNameLength - 2) + QStringLiteral("_0");
}

// The index just after the quoted text or bracketed name that starts at From; the end of Sql
// when it is not closed. Doubled quotes inside quoted text belong to the text.
qsizetype SkipQuoted(const QString &Sql, qsizetype From)
{
    const QChar close = Sql[From] == u'[' ? QChar(u']') : Sql[From];
    qsizetype i = From + 1;
    while (i < Sql.size()) {
        if (Sql[i] == close) {
            if (close != u']' && i + 1 < Sql.size() && Sql[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

// Sql with every whole occurrence of Token outside quoted text and bracketed names replaced by
// Literal. The literal itself is never scanned, so a value cannot bring in further tokens.
QString ReplaceToken(const QString &Sql, const QString &Token, const QString &Literal)
{
    QString result;
    qsizetype i = 0;
    while (i < Sql.size()) {
        const QChar c = Sql[i];
        if (c == u'\'' || c == u'"' || c == u'[') {
            const qsizetype end = SkipQuoted(Sql, i);
            result += QStringView(Sql).mid(i, end - i);
            i = end;
            continue;
        }
        const qsizetype after = i + Token.size();
        if (QStringView(Sql).mid(i).startsWith(Token)
            && (after >= Sql.size() || !IsParamNameChar(Sql[after]))) {
            result += Literal;
            i = after;
            continue;
        }
        result += c;
        ++i;
    }
    return result;
}

bool IsNullDate(const QString &Lowered)
{
    static const QStringList nullDates{
        "",           "null",     "1899-12-31",          "1899-12-31 00:00:00",
        "1900-01-01", "1900-01-01 00:00:00", "0000-00-00 00:00:00.0", "00-00-0000",
        "0/0/0 0:0:0.0"};
    return nullDates.contains(Lowered) || Lowered.toUpper() == QLatin1String("N/A");
}

// The finite number a plain number text denotes. Anything else raises an `Exception` that names
// the original value: literals are written only from texts that read as numbers, so no value
// can turn into SQL.
double ReadNumber(const QString &Number, const QString &Original)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(Number, &ok);
    if (!ok || !std::isfinite(value))
        throw Exception(QStringLiteral("'") + Original + QStringLiteral("' is not a valid number"));
    return value;
}

bool IsNullNumber(const QString &Lowered)
{
    static const QStringList nullNumbers{"null", "n/a", "na", "nan", "-", "--", ""};
    return nullNumbers.contains(Lowered);
}

} // namespace

TSqlCreator::TSqlCreator() = default;
TSqlCreator::~TSqlCreator() = default;

void TSqlCreator::SetTableStruct(TTableStruct *TableStruct)
{
    FTableStruct = TableStruct;
    FHelper = TDBObjectFactory::CreateDBHelper(TableStruct->GetDBType());
}

void TSqlCreator::SetNumberFieldTypes(const QMap<QString, FieldType> &Types)
{
    FExplicitNumberFields.clear();
    for (auto it = Types.cbegin(); it != Types.cend(); ++it) {
        if (IsNumberType(it.value()))
            FExplicitNumberFields.add(it.key());
    }
}

void TSqlCreator::Prepare()
{
    FTableStruct->GetDateFormatParser()->ClearCaches();
    BuildParamNames();
    ClassifyColumns();
    FNumberFormats.assign(FTableStruct->FieldNames.size(), nfUndefined);
    BuildParamTexts();
}

void TSqlCreator::BuildParamNames()
{
    FParamNames.clear();
    for (const QString &column : FTableStruct->FieldNames) {
        QString name = ParamBaseName(column);
        while (FParamNames.contains(name))
            name = MakeUniqueName(name, ParamNameLength, ParamSuffixRoom);
        FParamNames.add(name);
    }
}

void TSqlCreator::ClassifyColumns()
{
    FDateFields.clear();
    FNumberFields.clear();
    FLobFields.clear();
    FHasBinaryLob = false;

    const auto &types = FTableStruct->FieldTypes;
    if (types.isEmpty()) {
        const StringList &formats = FTableStruct->DateFormats;
        for (int i = 0; i < formats.count(); ++i)
            FDateFields.add(formats.name(i));
        FNumberFields = FExplicitNumberFields.isEmpty() ? StringList(FTableStruct->NumberFields)
                                                        : FExplicitNumberFields;
        return;
    }
    for (const QString &column : FTableStruct->FieldNames) {
        const FieldType type = types.value(column, ftUnknown);
        if (IsDateTimeType(type)) {
            FDateFields.add(column);
        } else if (IsNumberType(type)) {
            FNumberFields.add(column);
        } else if (IsLob(type)) {
            FLobFields.add(column);
            FHasBinaryLob = FHasBinaryLob || IsBinaryLob(type);
        }
    }
}

void TSqlCreator::BuildParamTexts()
{
    FParamTexts.clear();
    for (int i = 0; i < FParamNames.count(); ++i)
        FParamTexts.add(ParamTextOf(i));
}

QString TSqlCreator::ParamTextOf(int ColumnIndex) const
{
    const QString column = ColumnName(ColumnIndex);
    const QString paramName = FParamNames.at(ColumnIndex);
    const QString typeText = FTableStruct->FieldDBTypes.value(column);
    const QString plain = QLatin1Char(':') + paramName;

    if (FLobFields.contains(column))
        return typeText.isEmpty() ? plain : FHelper->GetLobParamText(paramName, typeText);

    if (FDateFields.contains(column) && FHelper->UseStringToDateFunction()) {
        const QString format = FTableStruct->DateFormats.value(column);
        if (!format.isEmpty() && format.toLower() != QLatin1String("auto detect")) {
            if (format.contains(QLatin1String("ParamName")))
                return QString(format).replace(QLatin1String("ParamName"), plain);
            return FHelper->GetStringToDateFunction(GetFieldType(ColumnIndex)) + QStringLiteral("(")
                   + plain + QStringLiteral(",'") + format + QStringLiteral("')");
        }
    }
    return typeText.isEmpty() ? plain : FHelper->GetParamText(paramName, typeText);
}

QString TSqlCreator::ColumnName(int ColumnIndex) const
{
    return FTableStruct->FieldNames.at(ColumnIndex);
}

QString TSqlCreator::QualifiedTable() const
{
    return FHelper->QualifiedName(FTableStruct->Schema, FTableStruct->TableName);
}

QString TSqlCreator::GetWriteSql()
{
    Prepare();
    const QString mode = FTableStruct->ImportMode.toLower();
    if (mode == QLatin1String("update"))
        return GetUpdateSql();
    if (mode == QLatin1String("upsert"))
        return GetUpsertSql();
    return GetInsertSql();
}

QString TSqlCreator::InsertSql(const QStringList &Params) const
{
    return QStringLiteral("insert into ") + QualifiedTable() + QStringLiteral(" (")
           + FHelper->QuoteNameList(FTableStruct->FieldNames) + QStringLiteral(") ") + CrLf
           + QStringLiteral("  values (") + Params.join(QLatin1Char(',')) + QStringLiteral(") ");
}

QString TSqlCreator::GetInsertSql() const
{
    return InsertSql(FParamTexts.toQStringList());
}

QString TSqlCreator::GetInsertSqlWithFieldNames()
{
    Prepare();
    QStringList params;
    for (const QString &column : FTableStruct->FieldNames)
        params << QLatin1Char(':') + column;
    return InsertSql(params);
}

QString TSqlCreator::GetUpdateSql() const
{
    const QString key = FTableStruct->KeyField.toUpper();
    QStringList assignments;
    QString where;
    for (int i = 0; i < FParamTexts.count(); ++i) {
        const QString assignment = FHelper->QuoteName(ColumnName(i)) + QLatin1Char('=')
                                   + FParamTexts.at(i);
        if (ColumnName(i).toUpper() == key)
            where = QStringLiteral("where ") + assignment + QLatin1Char(' ');
        else
            assignments << assignment;
    }
    if (where.isEmpty()) {
        throw Exception(QStringLiteral("TSqlCreator.GetUpdateSql: the key field \"")
                        + FTableStruct->KeyField + QStringLiteral("\" is not a column of ")
                        + QualifiedTable());
    }
    return QStringLiteral("update ") + QualifiedTable() + QStringLiteral(" set ")
           + assignments.join(QLatin1Char(',')) + CrLf + where;
}

QString TSqlCreator::GetUpsertSql() const
{
    return FHelper->GetUpsertSql(FTableStruct->Schema, FTableStruct->TableName,
                                 FTableStruct->FieldNames,
                                 FParamTexts.toQStringList(), FTableStruct->KeyField);
}

QString TSqlCreator::GetTruncateSql() const
{
    return QStringLiteral("truncate table ") + QualifiedTable();
}

QString TSqlCreator::GetDeleteSql() const
{
    return QStringLiteral("delete from ") + QualifiedTable();
}

FieldType TSqlCreator::GetFieldType(int ColumnIndex) const
{
    return FTableStruct->FieldTypes.value(ColumnName(ColumnIndex), ftUnknown);
}

void TSqlCreator::ClearDateFormats()
{
    FTableStruct->DateFormats.clear();
}

QString TSqlCreator::SubstituteValue(const QString &Sql, int ColumnIndex, const QString &Value, TLiteralTarget Target)
{
    const QString column = ColumnName(ColumnIndex);
    QString value = Value;
    const int nullIndex = FTableStruct->NullValues.indexOfName(column);
    if (nullIndex >= 0
        && value.toUpper() == FTableStruct->NullValues.valueFromIndex(nullIndex).toUpper())
        value = NullLiteral;

    // A value in statement text stays on one line, so that a statement written into a script
    // file is one line; a quote before "&" is dropped, as scripts read "&" as a macro marker.
    // A statement run directly meets neither, and changing its values would corrupt the data.
    if (Target == TLiteralTarget::Script) {
        value.replace(QLatin1String("'&"), QLatin1String("&"));
        value.replace(QLatin1Char('\r'), QLatin1Char(' '));
        value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }

    QString token = QLatin1Char(':') + FParamNames.at(ColumnIndex);
    QString literal;
    if (FDateFields.contains(column))
        literal = DateLiteral(ColumnIndex, value, token);
    else if (GetFieldType(ColumnIndex) == ftBoolean)
        literal = BooleanLiteral(value);
    else if (FNumberFields.contains(column))
        literal = NumberLiteral(ColumnIndex, value);
    else if (value.trimmed().toLower() == NullLiteral)
        literal = NullLiteral;
    else
        literal = QLatin1Char('\'') + FHelper->EscapeString(value) + QLatin1Char('\'');
    return ReplaceToken(Sql, token, literal);
}

QString TSqlCreator::DateLiteral(int ColumnIndex, const QString &Value, QString &Token)
{
    if (IsNullDate(Value.trimmed().toLower())) {
        // A conversion function around the parameter must go with it: null is no date text.
        Token = FParamTexts.at(ColumnIndex);
        return NullLiteral;
    }
    const QString format = FTableStruct->DateFormats.value(ColumnName(ColumnIndex));
    const QString converted = FTableStruct->GetDateFormatParser()->ConvertDateText(Value, format);
    return QLatin1Char('\'') + FHelper->EscapeString(converted) + QLatin1Char('\'');
}

QString TSqlCreator::BooleanLiteral(const QString &Value) const
{
    const QString lowered = Value.trimmed().toLower();
    // A null marker turned the value into "null" above; it means no value, like an empty one.
    if (lowered.isEmpty() || lowered == NullLiteral)
        return NullLiteral;
    // Each value is read in its own notation: under a notation detected once per column, a "1"
    // after a "True" would read as a yes/no word and be written as 0.
    const QString number =
        FNumberParser.Convert(Value, FNumberParser.DetectFormat(Value), QStringLiteral("DB"));
    return QString::number(qRound64(ReadNumber(number, Value)));
}

QString TSqlCreator::NumberLiteral(int ColumnIndex, const QString &Value)
{
    QString value = Value;
    QString lowered = value.trimmed().toLower();
    const qsizetype open = lowered.indexOf(QLatin1Char('('));
    if (open >= 0) {
        const qsizetype close = lowered.indexOf(QLatin1Char(')'), open + 1);
        value = close < 0 ? lowered.mid(open + 1) : lowered.mid(open + 1, close - open - 1);
        lowered = value.trimmed();
    }
    if (IsNullNumber(lowered))
        return NullLiteral;

    // The number is rewritten for binding ("." decimals, no grouping) rather than in the user's
    // notation: a decimal comma in the literal would split the value list.
    const QString number = ParseNumber(ColumnIndex, value, QStringLiteral("DB"));
    bool whole = false;
    const qlonglong integer = QLocale::c().toLongLong(number, &whole);
    if (whole)
        return QString::number(integer);
    return QString::number(ReadNumber(number, Value), 'g', QLocale::FloatingPointShortest);
}

QString TSqlCreator::ParseNumber(int ColumnIndex, const QString &Text, const QString &Style)
{
    TNumberFormat &format = FNumberFormats.at(ColumnIndex);
    if (format == nfUndefined) {
        format = FNumberParser.DetectFormat(Text);
        TLog::Global()->Debug(QStringLiteral("In TSqlCreator.ParseNumber, ") + ColumnName(ColumnIndex)
                              + QStringLiteral(" => ") + NumberFormatName(format));
    }
    return FNumberParser.Convert(Text, format, Style);
}

QDateTime TSqlCreator::ParseDate(int ColumnIndex, const QString &Text)
{
    const QString column = ColumnName(ColumnIndex);
    TDateFormatParser *parser = FTableStruct->GetDateFormatParser();
    QString format = FTableStruct->DateFormats.value(column);
    if (format.isEmpty()) {
        format = parser->DetectFormat(Text);
        FTableStruct->DateFormats.setValue(column, format);
    }
    return parser->ParseDateTime(Text, format);
}
