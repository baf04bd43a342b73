// Finds the date format of a text by trying a fixed, ordered table of patterns.
#pragma once

#include "parse/UPcreRegex.h"

#include <QList>
#include <QString>

#include <vector>

/// One row of the detection table: the format's name and its anchored pattern.
struct TDateFormatPattern
{
    QString FormatName;
    QString Pattern;
};

/// The ordered table of the 88 date formats that detection knows. The order is the search order:
/// where two patterns match the same text the earlier one wins (03/04/2019 reads month first,
/// 20190307 is a run-together date rather than a spreadsheet serial). The table is built and its
/// patterns compiled once per detector and never changes.
class TDateFormatDetector
{
public:
    /// The result of `Detect` when no pattern matches.
    static const QString CannotDetect; // "Cannot Detect"

    TDateFormatDetector();

    /// The name of the first format whose pattern matches `text`, or `CannotDetect`. The text is
    /// trimmed, upper-cased and stripped of one level of double, then single quotes first; the
    /// three spreadsheet serial patterns are then also tried against the text as given.
    QString Detect(const QString &text) const;

    /// The table rows in search order.
    const QList<TDateFormatPattern> &Formats() const { return FFormats; }

    /// The table as it is written; the same for every detector.
    static const QList<TDateFormatPattern> &Table();

private:
    QList<TDateFormatPattern> FFormats;
    std::vector<TPcreRegex> FRegexes;
    std::vector<TPcreRegex> FFallbackRegexes;
};
