// Converts date texts under a named date format; the base of the per-kind date parsers.
#pragma once

#include "util/UObject.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

#include "parse/UPcreRegex.h"

class TDateFormatDetector;
class TDateLocaleTranslator;

/// Converts one date text at a time into the text a destination accepts as a date, under a
/// format from the detection vocabulary ("dd.mm.yyyy", "mon dd, yyyy", "Excel Date"…), the word
/// "detect per record", or a display name of a format. This base class is the generic parser:
/// it converts spreadsheet serials and leaves the rest to the kinds, which say which formats
/// they rewrite themselves (`InitFormats`), how (`RewriteValue`) and what clean-up every value
/// gets (`CleanValue`).
///
/// One parser serves one conversion at a time: the value being converted and its format are
/// working fields that every call overwrites, and the locale caches grow during a run until
/// `ClearCaches`.
class TDateFormatParser : public TObject
{
public:
    /// The first entry of the format list, resolved by detection before a run.
    static const QString AutoDetect; // "Auto Detect"
    /// The format of fields detected value by value.
    static const QString DetectPerRecord; // "detect per record"

    TDateFormatParser();
    ~TDateFormatParser() override;
    TDateFormatParser(const TDateFormatParser &) = delete;
    TDateFormatParser &operator=(const TDateFormatParser &) = delete;

    /// Uses the month names and AM/PM designators of `locale` from now on (the default is the
    /// program's default locale).
    void SetLocale(const QLocale &locale);
    const TDateLocaleTranslator &Translator() const { return *FTranslator; }
    const TDateFormatDetector &Detector() const { return *FDetector; }

    /// The value as the destination should receive it. An empty text stays empty; a value that
    /// does not fit its format passes unchanged through the rewriting, and the destination
    /// decides. A spreadsheet serial beyond the supported dates raises an `Exception`.
    QString ConvertDateText(const QString &text, const QString &format);

    /// The date and time that `text` denotes under `format` (a format name, display name or
    /// "detect per record"), read group by group from the format's pattern; parts the format
    /// lacks are 1 January 1900 and midnight. A text that does not match its format, or that
    /// names no real date or time (30 February, an unknown month word), raises an `Exception`
    /// so that the row is reported instead of written with a made-up date.
    QDateTime ParseDateTime(const QString &text, const QString &format);

    /// Empties the caches of formats seen with local month names and local AM/PM designators.
    void ClearCaches();

    /// The display name of "yyyy-mm-dd hh24:mi:ss", the format used when none can be detected.
    QString GetDefaultFormat() const;
    /// "Auto Detect" followed by the display name of every detectable format, in search order.
    QStringList GetFormatList();
    /// The formats this kind rewrites itself.
    QStringList KindFormats();
    /// The pattern of a format name from the detection table; empty for other names.
    QString PatternOfFormat(const QString &format) const;

    /// `ClearCaches`, then the detected format name of `text` ("Cannot Detect" when none fits).
    QString DetectFormat(const QString &text);
    /// The display name of the detected format; the default format when none is detected.
    virtual QString DetectDisplayFormat(const QString &text);
    /// The format of the last non-empty value at `index` in `rows` ("CANNOT DETECT" when there is
    /// none or the index lies beyond the first row).
    QString DetectColumn(const QList<QStringList> &rows, int index);
    /// The display name of the format of the last value at `index` that is neither empty nor
    /// "N/A"; the default format when there is none or it cannot be detected.
    QString DetectColumnOrDefault(const QList<QStringList> &rows, int index);

    /// How the kind shows a format name in lists (the base shows it unchanged).
    virtual QString GetDisplayFormat(const QString &format) const;
    /// A format typed by a user in the kind's own notation, as a vocabulary name.
    virtual QString TranslateFormat(const QString &text) const;

    /// Two-digit years read with the window the Access engine uses: 00-29 are 2000-2029,
    /// 30-99 are 1930-1999, so that every path of the program reads "75" alike.
    static int ExpandTwoDigitYear(int year);

protected:
    /// The parts of a date text read through its format's pattern; -1 marks a part the format
    /// does not have. Two-digit years are already expanded and 12-hour times moved to the
    /// 24-hour clock; the fraction keeps its digits as written.
    struct TDateParts
    {
        int Year = -1;
        int Month = -1;
        int Day = -1;
        int Hour = -1;
        int Minute = -1;
        int Second = -1;
        QString Fraction;
    };

    /// Fills `FKindFormats`; called once, before the first use of the kind's formats.
    virtual void InitFormats();
    /// Rewrites `FValue` under `FResolvedFormat`, one of the kind formats.
    virtual void RewriteValue();
    /// The clean-up every value gets after any rewriting.
    virtual void CleanValue();

    /// Reads `text` through the pattern of `format`: false when the format has no pattern or the
    /// text does not match. Month words are read through the translator (0 when unknown); a
    /// 12-hour marker in the text moves the hour to the 24-hour clock.
    bool ReadDateParts(const QString &text, const QString &format, TDateParts &parts);

    /// Whether the resolved format asks any of the clean-up steps that depend on it (month and
    /// AM/PM words, ISODate, zones, fractions, weekdays); without them only StripZ and ReplaceT
    /// can change a value.
    bool FormatNeedsCleanUp() { return Traits().CleanUp; }

    // Clean-up steps the kinds combine; each works on FValue under FResolvedFormat.
    void TranslateMonthNames();
    void TranslateAMPMNames();
    void StripISODate();
    void StripZone();
    void StripZ();
    void StripFraction();
    void ReplaceT();
    void StripWeekday();

    QStringList FKindFormats;

    // Working fields of the conversion in progress.
    QString FValue;
    QString FFormat;
    QString FResolvedFormat;

private:
    /// What the clean-up steps and the conversion ask of a resolved format, worked out once for
    /// each format met instead of for every value.
    struct TFormatTraits
    {
        QString Format;
        bool Kind = false;         // one of the kind's own formats
        bool Serial = false;       // a spreadsheet serial
        bool Month = false;        // names months in words ("MON", any case)
        bool AMPM = false;         // has a 12-hour marker ("AM")
        bool ISO = false;          // ISODate("...")
        bool Zone = false;         // may end in a zone
        bool Fraction = false;     // may have fractions of a second
        bool Weekday = false;      // starts with a weekday ("dy")
        bool WeekdayComma = false; // the weekday ends in a comma ("dy,")
        bool CleanUp = false;      // any of Month, AMPM, ISO, Zone, Fraction or Weekday
    };

    void EnsureFormats();
    /// Sets `FResolvedFormat` for `format`.
    void ResolveFormat(const QString &format);
    /// The traits of FResolvedFormat. Kinds may resolve the format again while they rewrite a
    /// value, so they are checked at each use: the same string data means the same format.
    const TFormatTraits &Traits()
    {
        if (SharesText(FTraits.Format, FResolvedFormat))
            return FTraits;
        return UpdateTraits();
    }
    /// Whether two strings hold one text in the same place, which spares comparing a format
    /// passed value after value with itself character by character.
    static bool SharesText(const QString &a, const QString &b)
    {
        return a.constData() == b.constData() && a.size() == b.size();
    }
    const TFormatTraits &UpdateTraits();
    void ConvertSpreadsheetSerial();
    /// A format's compiled pattern with the token name of each of its groups (empty for groups
    /// that hold no date part, such as a 12-hour marker).
    struct TFormatReader
    {
        TPcreRegex Regex;
        QStringList Tokens;
    };
    const TFormatReader *ReaderOfFormat(const QString &format);

    std::unique_ptr<TDateFormatDetector> FDetector;
    std::unique_ptr<TDateLocaleTranslator> FTranslator;
    QHash<QString, QString> FPatternOfFormat;
    QHash<QString, QString> FDisplayMap;
    QStringList FFormatList;
    bool FFormatsReady = false;
    QSet<QString> FMonthNameCache;
    QSet<QString> FAMPMCache;
    QHash<QString, std::shared_ptr<TFormatReader>> FReaders;
    // The format argument resolved last (not by detection), and the traits of a resolved format.
    QString FLastFormat;
    QString FLastResolved;
    bool FLastFormatKnown = false;
    TFormatTraits FTraits;
};
