#include "UDateLocaleTranslator.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Replaces the first occurrence of `from` (case-sensitive) in `text` by `to`.
void replaceFirst(QString &text, const QString &from, const QString &to)
{
    if (from.isEmpty())
        return;
    const qsizetype at = text.indexOf(from);
    if (at >= 0)
        text.replace(at, from.size(), to);
}

// Where `word` first occurs in `text`, any kind of blank matching any other: locales write
// designators with no-break spaces ("p.\u00A0m.") where data has plain ones. -1 when absent.
qsizetype indexOfLoose(const QString &text, const QString &word)
{
    if (word.isEmpty())
        return -1;
    for (qsizetype start = 0; start + word.size() <= text.size(); ++start) {
        qsizetype i = 0;
        while (i < word.size()
               && (text.at(start + i) == word.at(i)
                   || (text.at(start + i).isSpace() && word.at(i).isSpace())))
            ++i;
        if (i == word.size())
            return start;
    }
    return -1;
}

void replaceFirstLoose(QString &text, const QString &from, const QString &to)
{
    const qsizetype at = indexOfLoose(text, from);
    if (at >= 0)
        text.replace(at, from.size(), to);
}

// Many locales abbreviate with a final dot ("févr.", "Okt."); dates in data often leave it out,
// and a word with the dot still contains the name without it, so the dot is not part of the name.
QString withoutFinalDot(const QString &name)
{
    return name.endsWith(u'.') ? name.chopped(1) : name;
}

} // namespace

TDateLocaleTranslator::TDateLocaleTranslator(const QLocale &locale)
{
    // The designators as the locale writes them: time formats would change their case.
    FLocalAM = locale.amText();
    FLocalPM = locale.pmText();
    for (int month = 1; month <= 12; ++month) {
        FLocalAbbreviations.append(locale.monthName(month, QLocale::ShortFormat));
        FLocalMonths.append(withoutFinalDot(FLocalAbbreviations.last()));
    }
}

const QStringList &TDateLocaleTranslator::EnglishMonths()
{
    static const QStringList months = {u"jan"_s, u"feb"_s, u"mar"_s, u"apr"_s,
                                       u"may"_s, u"jun"_s, u"jul"_s, u"aug"_s,
                                       u"sep"_s, u"oct"_s, u"nov"_s, u"dec"_s};
    return months;
}

bool TDateLocaleTranslator::HasLocalAMPM(const QString &text) const
{
    return indexOfLoose(text, FLocalAM) >= 0 || indexOfLoose(text, FLocalPM) >= 0;
}

QString TDateLocaleTranslator::TranslateAMPM(const QString &text) const
{
    QString result = text;
    replaceFirstLoose(result, FLocalAM, u"AM"_s);
    replaceFirstLoose(result, FLocalPM, u"PM"_s);
    return result;
}

bool TDateLocaleTranslator::HasLocalMonth(const QString &text) const
{
    for (const QString &name : FLocalMonths) {
        if (!name.isEmpty() && text.contains(name))
            return true;
    }
    return false;
}

QString TDateLocaleTranslator::TranslateMonths(const QString &text) const
{
    // Longer names first: where one local name contains another ("11月" holds "1月"), the
    // shorter must not take its place.
    QList<int> order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return FLocalMonths.at(a).size() > FLocalMonths.at(b).size();
    });
    QString result = text;
    for (int i : order) {
        // The locale's own form with its dot goes whole, so "févr." leaves no stray dot.
        if (result.contains(FLocalAbbreviations.at(i)))
            replaceFirst(result, FLocalAbbreviations.at(i), EnglishMonths().at(i));
        else
            replaceFirst(result, FLocalMonths.at(i), EnglishMonths().at(i));
    }
    return result;
}

int TDateLocaleTranslator::MonthNumber(const QString &word) const
{
    // Full names work too: a translated or English word begins with the English abbreviation
    // ("march", "Oktober" -> "october", "sept").
    const QString english = withoutFinalDot(TranslateMonths(word.trimmed())).toLower();
    if (english.isEmpty())
        return 0;
    for (int i = 0; i < 12; ++i) {
        if (english.startsWith(EnglishMonths().at(i)))
            return i + 1;
    }
    // A word in the local language but another case than the locale writes it ("MÄR").
    for (int i = 0; i < 12; ++i) {
        const QString local = FLocalMonths.at(i).toLower();
        if (!local.isEmpty() && english.startsWith(local))
            return i + 1;
    }
    return 0;
}
