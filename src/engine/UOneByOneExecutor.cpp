#include "engine/UOneByOneExecutor.h"

#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "db/UTableStruct.h"
#include "ddl/USqlCreator.h"
#include "ddl/UFieldTypeUtil.h"
#include "log/ULog.h"
#include "parse/UDateFormatParser.h"
#include "engine/ULogText.h"
#include "engine/UStorageFailure.h"
#include "parse/UNumberFormatParser.h"
#include "platform/dbc/Connection.h"
#include "platform/dbc/Query.h"
#include "util/Exception.h"

#include <QLocale>

#include <algorithm>
#include <bitset>
#include <iterator>
#include <charconv>

using namespace dbc;

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Only the first rows of a run have their date values written to the log when they fail.
constexpr int TracedRows = 20;

// Texts that stand for "no date" in the sources this program meets, besides empty text.
constexpr QLatin1StringView NullDates[] = {
    QLatin1StringView("null"), QLatin1StringView("n/a"), QLatin1StringView("1899-12-31"),
    QLatin1StringView("1899-12-31 00:00:00"), QLatin1StringView("1900-01-01"),
    QLatin1StringView("1900-01-01 00:00:00"), QLatin1StringView("0000-00-00 00:00:00.0"),
    QLatin1StringView("00-00-0000"), QLatin1StringView("0/0/0 0:0:0.0")};

// ASCII text against ASCII text without regard to case; most dates differ at the first character.
bool EqualsAsciiNoCase(QStringView Text, QLatin1StringView Ascii)
{
    if (Text.size() != Ascii.size())
        return false;
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (lower(Text[i].unicode()) != lower(static_cast<unsigned char>(Ascii[i].toLatin1())))
            return false;
    }
    return true;
}

// Qt's trimming, skipped for the usual text that neither starts nor ends with anything it trims.
QStringView Trimmed(QStringView Text)
{
    const auto kept = [](QChar c) { return c > u' ' && c < u'\x7f'; };
    if (!Text.isEmpty() && kept(Text.front()) && kept(Text.back()))
        return Text;
    return Text.trimmed();
}

bool IsAscii(QStringView Text)
{
    const char16_t *chars = Text.utf16();
    char16_t any = 0;
    for (qsizetype i = 0; i < Text.size(); ++i)
        any |= chars[i];
    return any < 0x80;
}

// Whether the text, trimmed and lowered, is empty or one of the null dates, without a lowered
// copy of every date: for ASCII text, lowering and comparing equals comparing without regard to
// case, and no other text equals an ASCII text so compared. Other text keeps the full Unicode
// lowering.
bool IsNullDateText(const QString &Text)
{
    // Most dates start with none of their first characters, and need no comparing.
    static const std::bitset<128> firsts = [] {
        std::bitset<128> set;
        for (const QLatin1StringView nullDate : NullDates) {
            const QChar first(nullDate.front());
            set.set(first.toLower().unicode());
            set.set(first.toUpper().unicode());
        }
        return set;
    }();
    const QStringView trimmed = Trimmed(Text);
    if (trimmed.isEmpty())
        return true;
    const char16_t first = trimmed.front().unicode();
    if (first >= 128 || firsts.test(first)) {
        for (const QLatin1StringView nullDate : NullDates) {
            if (EqualsAsciiNoCase(trimmed, nullDate))
                return true;
        }
    }
    if (IsAscii(trimmed))
        return false;
    const QString lowered = trimmed.toString().toLower();
    return std::any_of(std::begin(NullDates), std::end(NullDates),
                       [&](QLatin1StringView nullDate) { return lowered == nullDate; });
}

bool IsNullNumberText(const QString &Trimmed)
{
    return Trimmed.isEmpty() || Trimmed == QLatin1String("-") || Trimmed == QLatin1String("--")
           || Trimmed.compare(QLatin1String("N/A"), Qt::CaseInsensitive) == 0;
}

bool IsIntegerType(FieldType Type)
{
    return Type == ftSmallint || Type == ftInteger || Type == ftWord || Type == ftAutoInc;
}

bool IsFloatType(FieldType Type)
{
    return Type == ftFloat || Type == ftCurrency || Type == ftBCD || Type == ftLargeint;
}

// "(42)" and "x (42) y" read as 42: accounting notations put numbers in parentheses.
QString InsideParentheses(const QString &Text)
{
    const qsizetype open = Text.indexOf(QLatin1Char('('));
    if (open < 0)
        return Text;
    const qsizetype close = Text.indexOf(QLatin1Char(')'), open + 1);
    return close < 0 ? Text.mid(open + 1) : Text.mid(open + 1, close - open - 1);
}

// The C locale's reading of a number. Plain decimal text, nearly every value a table holds, is
// read straight from its characters: QLocale's reader costs more than the rest of the row's
// binding. Whatever that reader does not take whole goes to QLocale, which has the last word.
double ToDouble(const QString &Text, bool *Ok)
{
    constexpr qsizetype longest = 64;
    if (Text.size() <= longest) {
        char ascii[longest];
        qsizetype length = 0;
        for (const QChar c : Text) {
            const char16_t u = c.unicode();
            if (!((u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'e' || u == u'E'))
                break;
            ascii[length++] = static_cast<char>(u);
        }
        if (length == Text.size() && length > 0) {
            double value = 0;
            const auto [end, error] = std::from_chars(ascii, ascii + length, value);
            if (error == std::errc() && end == ascii + length) {
                *Ok = true;
                return value;
            }
        }
    }
    return QLocale::c().toDouble(Text, Ok);
}

} // namespace

// The kinds are disjoint, so the column's type is classified once per run.
TOneByOneExecutor::TValueKind TOneByOneExecutor::ValueKindOf(FieldType Type)
{
    if (IsTextLob(Type))
        return TValueKind::TextLob;
    if (IsBinaryLob(Type) || Type == ftVarBytes || Type == ftBytes)
        return TValueKind::Binary;
    if (IsIntegerType(Type) || IsFloatType(Type))
        return TValueKind::Number;
    if (Type == ftBoolean)
        return TValueKind::Boolean;
    if (IsDateTimeType(Type))
        return TValueKind::Date;
    return TValueKind::Text;
}

TOneByOneExecutor::TOneByOneExecutor() = default;
TOneByOneExecutor::~TOneByOneExecutor() = default;

void TOneByOneExecutor::SetQuery(Query *Query)
{
    TDBWriteExecutor::SetQuery(Query);
    FHelper = TDBObjectFactory::CreateDBHelper(Query->connection()->providerName());
}

void TOneByOneExecutor::BeforeWork()
{
    FDateTrace.clear();
    FCommittedRows = 0;
    FDurableRows = 0;
    FWrittenRows = 0;
    Connection *connection = FQuery->connection();
    FProviderName = connection->providerName().toLower();
    FBatchSize = FHelper->GetCommitCount();
    FUnicode = connection->specificOptionIsTrue(QStringLiteral("UseUnicode"));
    // Work an earlier run left open is not ours to keep.
    if (FHelper->UseTransaction() && connection->inTransaction())
        connection->rollback();
    if (FQuery->prepared())
        FQuery->unprepare();
    FPreparedExplicitly = false;
    FQuery->setSql(FSqlCreator->GetWriteSql());
    try {
        if (!FSqlCreator->HasLobFields()) {
            FQuery->prepare();
            FPreparedExplicitly = true;
        }
        if (FHelper->UseTransaction())
            connection->startTransaction();
        FParams.clear();
        FFieldTypes.clear();
        FNullTexts.clear();
        FDateFormats.clear();
        FValueKinds.clear();
        for (int i = 0; i < FFieldNames.count(); ++i) {
            FParams.push_back(&FQuery->paramByName(FSqlCreator->GetParamName(i)));
            FFieldTypes.append(FSqlCreator->GetFieldType(i));
            FValueKinds.push_back(ValueKindOf(FFieldTypes.last()));
            FNullTexts.append(FTableStruct ? FTableStruct->NullValues.value(FFieldNames.at(i)).toUpper() : QString());
            FDateFormats.append(FTableStruct ? FTableStruct->DateFormats.value(FFieldNames.at(i)) : QString());
        }
    } catch (const Exception &error) {
        throw Exception(FQuery->sql() + CrLf + error.message());
    }
}

void TOneByOneExecutor::SetValue(int Row, int Index, const QString &Text)
{
    FCurrentRow = Row;
    Param &param = *FParams.at(Index);
    const FieldType type = FFieldTypes.at(Index);
    // Every way through BindValue sets the value; a failing one leaves NULL.
    try {
        BindValue(param, Index, type, Text);
    } catch (const Exception &error) {
        param.clear();
        throw Exception(QStringLiteral("TOneByOneExecutor.SetValue ") + FFieldNames.at(Index) + CrLf
                        + EscapeLogValue(error.message()));
    }
}

void TOneByOneExecutor::BindValue(Param &Param, int Index, FieldType Type, const QString &Text)
{
    if (Text == QLatin1String("null") || Text == QLatin1String("(null)") || IsConfiguredNull(Index, Text)) {
        Param.setNull(Type);
        if (IsLob(Type))
            Param.setDirection(ParamDirection::Input);
        return;
    }
    const TValueKind kind = FValueKinds.at(Index);
    // The previous row's large object goes before this one is made, not after.
    if (kind == TValueKind::TextLob || kind == TValueKind::Binary)
        Param.clear();
    switch (kind) {
    case TValueKind::TextLob:
        if (Text.isEmpty()) {
            Param.setAsString(Text);
            return;
        }
        Param.setAsWideString(Text);
        Param.setDataType(FUnicode || Type == ftOraClob ? ftWideMemo : Type);
        Param.setDirection(ParamDirection::Input);
        return;
    case TValueKind::Binary:
        // Binary values travel as one Latin-1 character per byte.
        Param.setAsBytes(Text.toLatin1(), Type);
        Param.setDirection(ParamDirection::Input);
        return;
    case TValueKind::Number:
        BindNumber(Param, Index, Type, Text);
        return;
    case TValueKind::Boolean:
        BindBoolean(Param, Type, Text);
        return;
    case TValueKind::Date:
        BindDate(Param, Index, Type, Text);
        return;
    case TValueKind::Text:
        break;
    }
    if (FUnicode) {
        Param.setAsWideString(Text);
        Param.setDirection(ParamDirection::Input);
    } else {
        Param.setAsString(Text);
    }
}

void TOneByOneExecutor::BindBoolean(Param &Param, FieldType Type, const QString &Text)
{
    const QString trimmed = Text.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("N/A"), Qt::CaseInsensitive) == 0) {
        Param.setNull(Type);
        return;
    }
    bool isNumber = false;
    const double number = QLocale::c().toDouble(trimmed, &isNumber);
    Param.setAsBoolean(trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || (isNumber && number != 0));
}

void TOneByOneExecutor::BindNumber(Param &Param, int Index, FieldType Type, const QString &Text)
{
    // The column's first number decides its notation. Plain decimals in plain notation, nearly
    // every number, have no blanks, null words or parentheses, and are already what ParseNumber
    // would make of them.
    TPlainDecimal decimal;
    if (FSqlCreator->GetNumberFormat(Index) == nfNormal && ReadPlainDecimal(Text, decimal)) {
        BindPlainDecimal(Param, Type, Text, decimal);
        return;
    }
    QString text = Text.trimmed();
    if (IsNullNumberText(text)) {
        Param.setNull(Type);
        return;
    }
    if (text.contains(QLatin1Char('(')))
        text = InsideParentheses(text);
    BindNumberText(Param, Type, Text, FSqlCreator->ParseNumber(Index, text, QStringLiteral("DB")));
}

// The parts read while recognising a plain decimal give most values as BindNumberText would
// read them from the text; the rest it reads itself.
void TOneByOneExecutor::BindPlainDecimal(Param &Param, FieldType Type, const QString &Text,
                                         const TPlainDecimal &Decimal)
{
    if (IsIntegerType(Type)) {
        if (Decimal.Whole && Text.length() <= 9) {
            const qint64 value = qint64(Decimal.Mantissa);
            Param.setAsInteger(Decimal.Negative ? -value : value);
            return;
        }
    } else {
        double value = 0;
        if (ExactDoubleOf(Decimal, value)) {
            Param.setAsFloat(value);
            return;
        }
    }
    BindNumberText(Param, Type, Text, Text);
}

void TOneByOneExecutor::BindNumberText(Param &Param, FieldType Type, const QString &Text, const QString &Number)
{
    if (IsIntegerType(Type)) {
        if (Number.length() > 9) {
            // Too long for a 32-bit value: the database converts it, or reports it out of range.
            Param.setAsString(Number);
            return;
        }
        bool ok = false;
        const qint64 value = Number.toLongLong(&ok);
        if (!ok)
            throw Exception(QStringLiteral("'") + Text + QStringLiteral("' is not a valid integer value"));
        Param.setAsInteger(value);
        return;
    }
    bool ok = false;
    const double value = ToDouble(Number, &ok);
    if (!ok)
        throw Exception(QStringLiteral("'") + Text + QStringLiteral("' is not a valid floating point value"));
    Param.setAsFloat(value);
}

void TOneByOneExecutor::BindDate(Param &Param, int Index, FieldType Type, const QString &Text)
{
    const QString &name = FFieldNames.at(Index);
    if (FCurrentRow <= TracedRows)
        FDateTrace += name + QStringLiteral("=>\"") + Text + QStringLiteral("\"    ");
    if (IsNullDateText(Text)) {
        Param.setNull(Type);
        return;
    }
    if (FTableStruct == nullptr || FTableStruct->GetDateFormatParser() == nullptr) {
        Param.setAsString(Text);
        return;
    }
    Param.setAsString(FTableStruct->GetDateFormatParser()->ConvertDateText(Text, FDateFormats.at(Index)));
}

void TOneByOneExecutor::Write(int Row)
{
    FCurrentRow = Row;
    try {
        FQuery->execute();
    } catch (const Exception &error) {
        if (Row <= TracedRows && !FDateTrace.isEmpty()) {
            TLog::Global()->Error(QStringLiteral("In TUniDBWriter.Write, All Date: ") + EscapeLogValue(FDateTrace));
            FDateTrace.clear();
        }
        const QString message = FQuery->sql() + CrLf + EscapeLogValue(error.message());
        if (TStorageFailure::IsStorageMessage(error.message()))
            throw TStorageFailure(message);
        throw Exception(message);
    }
    FDateTrace.clear();
    FWrittenRows = Row + 1;
    if (!FHelper->UseTransaction() || FSingleTransaction || FBatchSize <= 0 || (Row + 1) % FBatchSize != 0)
        return;
    // The row is in the transaction; a commit that fails loses the batch, whatever the row.
    try {
        FQuery->connection()->commitRetaining();
    } catch (const Exception &error) {
        throw TStorageFailure(QStringLiteral("Commit failed after ") + QString::number(Row + 1)
                              + QStringLiteral(" rows: ") + EscapeLogValue(error.message()));
    }
    Committed(Row + 1, false);
}

void TOneByOneExecutor::Committed(int Rows, bool Waited)
{
    FDurableRows = Waited ? Rows : FCommittedRows;
    FCommittedRows = Rows;
}

void TOneByOneExecutor::AfterWork()
{
    if (FHelper->UseTransaction() && FQuery->connection()->inTransaction()) {
        try {
            FQuery->connection()->commit();
        } catch (const Exception &error) {
            throw TStorageFailure(QStringLiteral("Commit failed: ") + EscapeLogValue(error.message()));
        }
        Committed(FWrittenRows, true);
    }
    if (FPreparedExplicitly)
        FQuery->unprepare();
    FPreparedExplicitly = false;
    FDateTrace.clear();
}

void TOneByOneExecutor::Abandon()
{
    Connection *connection = FQuery->connection();
    if (FHelper->UseTransaction() && connection->inTransaction()) {
        // A rollback waits for a commit still being written: when it returns, that commit is on
        // disk; when it raises, that commit failed and only the ones before it count.
        try {
            connection->rollback();
            FDurableRows = FCommittedRows;
        } catch (const Exception &error) {
            TLog::Global()->Debug(QStringLiteral("TOneByOneExecutor.Abandon rollback: ") + error.message());
        }
    }
    if (FPreparedExplicitly) {
        try {
            FQuery->unprepare();
        } catch (const Exception &) {
        }
    }
    FPreparedExplicitly = false;
}
