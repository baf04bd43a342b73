// A compiled Perl-compatible regular expression over UTF-16 text.
#pragma once

#include <QString>
#include <QStringList>
#include <QList>

#include <memory>

/// The outcome of one match: whether it matched and, for the whole match (index 0) and every
/// capturing group, the captured text and its start in the subject. A group that took no part in
/// the match reads as an empty text starting at -1.
class TPcreMatch
{
public:
    bool HasMatch() const { return !FCaptured.isEmpty(); }
    /// Number of groups the match reports: the highest group that took part (PCRE2 leaves
    /// trailing optional groups out), not counting the whole match.
    int GroupCount() const { return FCaptured.isEmpty() ? 0 : int(FCaptured.size()) - 1; }
    QString Captured(int index) const;
    int CapturedStart(int index) const;

private:
    friend class TPcreRegex;
    QStringList FCaptured;
    QList<int> FStarts;
};

/// One pattern, compiled once with PCRE2 (UTF mode) and matched many times. The date detection
/// table, the date clean-up steps and the script macros all use the Perl syntax as written, which
/// is why this wraps PCRE2 rather than using another engine's dialect.
class TPcreRegex
{
public:
    /// Compiles `pattern`; a pattern that does not compile raises an `Exception` naming it and the
    /// position of the fault.
    explicit TPcreRegex(const QString &pattern, bool caseless = false);
    ~TPcreRegex();
    TPcreRegex(TPcreRegex &&) noexcept;
    TPcreRegex &operator=(TPcreRegex &&) noexcept;
    TPcreRegex(const TPcreRegex &) = delete;
    TPcreRegex &operator=(const TPcreRegex &) = delete;

    const QString &Pattern() const { return FPattern; }
    /// The first match in `subject` at or after `offset`.
    TPcreMatch Match(const QString &subject, int offset = 0) const;
    bool IsMatch(const QString &subject) const { return Match(subject).HasMatch(); }
    /// Every non-overlapping match, left to right.
    QList<TPcreMatch> MatchAll(const QString &subject) const;

private:
    struct TCode;
    QString FPattern;
    std::unique_ptr<TCode> FCode;
};
