// Classifies number texts by notation and rewrites them as plain numbers.
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <QtGlobal>

/// The notations a number text may come in. The names are spelled as they appear in the SQL
/// creator's log ("nfNethedland" included).
enum TNumberFormat {
    nfUndefined,  ///< not classified yet
    nfNethedland, ///< comma as decimal separator ("1.234,56") or a trailing minus ("12-")
    nfBoolean,    ///< a yes/no word
    nfHex,        ///< upper-case hexadecimal digits ("FF")
    nfDollar,     ///< an amount after "$" or "US$", a minus possibly before the sign
    nfNumberInt,  ///< NumberInt(...) of document databases
    nfNumberLong, ///< NumberLong(...)
    nfNormal,     ///< "." as decimal separator, "," grouping thousands
};

/// The enumeration name of a format ("nfNethedland").
QString NumberFormatName(TNumberFormat format);

/// Whether `text` is nothing but ASCII digits, with at most one "." among or around them and a
/// minus in front or not ("-12.50", ".5", "7."): the notation that needs no rewriting.
bool IsPlainDecimal(QStringView text);

/// The parts of a plain decimal, gathered in the pass that recognises it.
struct TPlainDecimal
{
    bool Negative = false;
    bool Whole = false;   ///< written without a "."
    bool Fits = false;    ///< `Mantissa` holds every digit (at most 19 of them)
    quint64 Mantissa = 0; ///< the digits read as one integer, the "." left out
    int Decimals = 0;     ///< how many digits follow the "."
};

/// `IsPlainDecimal(text)`, filling `decimal` when it is one.
bool ReadPlainDecimal(QStringView text, TPlainDecimal &decimal);

/// The double nearest `decimal`, as a full reading of its text gives it, when its digits allow
/// it to be worked out exactly: at most 19 digits making a mantissa of at most 2^53, as mantissa
/// and power of ten are then exact doubles and one division rounds their quotient. False for
/// other decimals.
bool ExactDoubleOf(const TPlainDecimal &decimal, double &value);

/// Classifies a number text into a `TNumberFormat` and rewrites it into a plain number text,
/// either for binding as a statement parameter (target "DB": "." decimals, no grouping) or for
/// writing into statement text (any other target: the user's decimal separator).
class TNumberFormatParser
{
public:
    /// Uses the decimal separator of the program's default locale.
    TNumberFormatParser();
    explicit TNumberFormatParser(QChar decimalSeparator);

    QChar DecimalSeparator() const { return FDecimalSeparator; }

    /// The notation of `text`; never `nfUndefined`.
    TNumberFormat DetectFormat(const QString &text) const;

    /// `text` rewritten under `format` for `target`. A hexadecimal text beyond 64-bit integers
    /// raises an `Exception`.
    QString Convert(const QString &text, TNumberFormat format, const QString &target) const;

private:
    bool HasDecimalComma(const QString &text) const;
    QString ConvertBody(const QString &text, TNumberFormat format, bool toDB) const;
    QString CommaRewrite(QString text) const;
    QString Finish(QString text, bool toDB) const;

    QChar FDecimalSeparator;
};
