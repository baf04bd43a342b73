/*
 * Wraps the 16-bit PCRE2 interface so that QString's UTF-16 code units go to the matcher
 * unconverted, and every offset it reports is a QString index. The constructor compiles the
 * pattern once into a TCode, which frees it when the regex goes away. Match creates fresh match
 * data on each call and copies each group's text and start into a TPcreMatch. MatchAll calls Match
 * again and again, each time from where the previous match ended.
 */
#include "UPcreRegex.h"

#include "util/Exception.h"

// pcre2.h needs a code unit width before it is included; 16 matches QString's UTF-16 storage.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace {

// Hands PCRE2 the QString's own buffer, which holds only while `text` lives unchanged.
PCRE2_SPTR16 units(const QString &text)
{
    return reinterpret_cast<PCRE2_SPTR16>(text.utf16());
}

} // namespace

struct TPcreRegex::TCode
{
    pcre2_code_16 *Code = nullptr;
    ~TCode() { pcre2_code_free_16(Code); }
};

QString TPcreMatch::Captured(int index) const
{
    return index >= 0 && index < FCaptured.size() ? FCaptured.at(index) : QString();
}

int TPcreMatch::CapturedStart(int index) const
{
    return index >= 0 && index < FStarts.size() ? FStarts.at(index) : -1;
}

TPcreRegex::TPcreRegex(const QString &pattern, bool caseless)
    : FPattern(pattern), FCode(std::make_unique<TCode>())
{
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    // PCRE2_UTF treats a surrogate pair as one character.
    uint32_t options = PCRE2_UTF | (caseless ? PCRE2_CASELESS : 0);
    FCode->Code = pcre2_compile_16(units(pattern), PCRE2_SIZE(pattern.size()), options, &errorCode,
                                   &errorOffset, nullptr);
    // On failure, errorOffset is the code unit in the pattern where compiling stopped, and the
    // message reports it.
    if (!FCode->Code) {
        PCRE2_UCHAR16 buffer[256];
        pcre2_get_error_message_16(errorCode, buffer, sizeof buffer / sizeof buffer[0]);
        throw Exception(QStringLiteral("Invalid regular expression \"%1\" at %2: %3")
                            .arg(pattern)
                            .arg(qulonglong(errorOffset))
                            .arg(QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer))));
    }
}

TPcreRegex::~TPcreRegex() = default;
TPcreRegex::TPcreRegex(TPcreRegex &&) noexcept = default;
TPcreRegex &TPcreRegex::operator=(TPcreRegex &&) noexcept = default;

TPcreMatch TPcreRegex::Match(const QString &subject, int offset) const
{
    TPcreMatch result;
    // An offset equal to the size is accepted, so a pattern that can match empty still matches at
    // the very end.
    if (offset < 0 || offset > subject.size())
        return result;
    // Sized from the pattern's groups; the deleter frees it on every return path.
    std::unique_ptr<pcre2_match_data_16, void (*)(pcre2_match_data_16 *)> data(
        pcre2_match_data_create_from_pattern_16(FCode->Code, nullptr), pcre2_match_data_free_16);
    // A negative code also covers texts with unpaired surrogates, which simply do not match.
    const int rc = pcre2_match_16(FCode->Code, units(subject), PCRE2_SIZE(subject.size()),
                                  PCRE2_SIZE(offset), 0, data.get(), nullptr);
    // No match and errors both leave the result empty, so HasMatch is false.
    if (rc <= 0)
        return result;
    const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer_16(data.get());
    // rc is one more than the highest group that took part, so trailing unset groups are left out
    // of the result.
    for (int i = 0; i < rc; ++i) {
        const PCRE2_SIZE start = ovector[2 * i];
        const PCRE2_SIZE end = ovector[2 * i + 1];
        // An unset group below rc, such as the first group of "(a)|(b)" when "b" matched, keeps
        // its slot as an empty text at -1, so that list indexes stay equal to group numbers.
        if (start == PCRE2_UNSET) {
            result.FCaptured.append(QString());
            result.FStarts.append(-1);
        } else {
            result.FCaptured.append(subject.mid(qsizetype(start), qsizetype(end - start)));
            result.FStarts.append(int(start));
        }
    }
    return result;
}

QList<TPcreMatch> TPcreRegex::MatchAll(const QString &subject) const
{
    QList<TPcreMatch> matches;
    int offset = 0;
    while (offset <= subject.size()) {
        TPcreMatch match = Match(subject, offset);
        if (!match.HasMatch())
            break;
        // Example: "x*" on "ab" matches empty at 0, 1 and 2; the offset goes 0, 1, 2, 3, and 3 > 2
        // ends the loop with three matches.
        const int start = match.CapturedStart(0);
        const int length = int(match.Captured(0).size());
        matches.append(match);
        // An empty match must still move on, or the search would stand still.
        offset = start + (length > 0 ? length : 1);
    }
    return matches;
}
