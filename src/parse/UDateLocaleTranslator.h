// Turns the user locale's month names and AM/PM designators into the English ones.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

/// Date texts written in the user's language ("07 mars 2019", "10:20 nachm.") become texts that
/// the English-only steps after it understand. The local words come from a `QLocale`, by default
/// the program's default locale (the user's own unless a test or setting chose another).
class TDateLocaleTranslator
{
public:
    explicit TDateLocaleTranslator(const QLocale &locale = QLocale());

    /// The twelve English month abbreviations in lower case, "jan" to "dec".
    static const QStringList &EnglishMonths();

    /// Whether the text contains the local AM or the local PM designator (blanks inside a
    /// designator match blanks of any kind).
    bool HasLocalAMPM(const QString &text) const;
    /// The first occurrence of the local AM designator becomes "AM" and the first of the local
    /// PM designator "PM" (case-sensitive).
    QString TranslateAMPM(const QString &text) const;
    /// Whether the text contains any local month name.
    bool HasLocalMonth(const QString &text) const;
    /// For each month, the first occurrence (case-sensitive) of its local name becomes its
    /// English abbreviation; longer local names are replaced before the names they contain.
    QString TranslateMonths(const QString &text) const;
    /// The number 1 to 12 of a month word, local or English, abbreviated or written out (any
    /// case; a trailing "." is ignored); 0 when the word names no month.
    int MonthNumber(const QString &word) const;

    const QString &LocalAM() const { return FLocalAM; }
    const QString &LocalPM() const { return FLocalPM; }
    const QStringList &LocalMonths() const { return FLocalMonths; }

private:
    QString FLocalAM;
    QString FLocalPM;
    QStringList FLocalMonths;        // without a final dot
    QStringList FLocalAbbreviations; // as the locale writes them
};
