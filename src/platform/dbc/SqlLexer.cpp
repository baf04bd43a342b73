/*
 * Splits SQL text into code and non-code runs (string literals, quoted names, comments and
 * one-line date literals), so that every search for markers and delimiters looks at code only.
 * forEachCodeRange walks the text with skipNonCode and reports each code stretch between the
 * non-code runs. forEachMarker scans those stretches for a marker followed by name characters, and
 * parameterNames, macroNames and replaceMacros are built on it. splitStatements cuts the code at
 * ';', and a TriggerTracker, reset after each statement, keeps a trigger body whole.
 */
#include "SqlLexer.h"

namespace dbc {

namespace {

bool isNameChar(QChar c)
{
    // Letters and digits of any script count, so a name may start with a digit: ":1" gives the
    // parameter name "1".
    return c.isLetterOrNumber() || c == u'_';
}

// End (exclusive) of the literal, quoted name or comment starting at `pos`, or -1 when code
// starts there. An unterminated literal or comment runs to the end of the text.
int skipNonCode(const QString &sql, int pos)
{
    const int n = sql.size();
    const QChar c = sql.at(pos);
    const QChar next = pos + 1 < n ? sql.at(pos + 1) : QChar();
    if (c == u'-' && next == u'-') {
        // The comment ends before the newline, and the newline stays code, where it separates the
        // words around it.
        const int eol = sql.indexOf(u'\n', pos);
        return eol < 0 ? n : eol;
    }
    if (c == u'/' && next == u'*') {
        const int close = sql.indexOf(QLatin1String("*/"), pos + 2);
        return close < 0 ? n : close + 2;
    }
    if (c == u'#') {
        // An Access date literal (#2024-01-31 12:30:00#) on one line; its ':' is no parameter.
        const int close = sql.indexOf(u'#', pos + 1);
        const int eol = sql.indexOf(u'\n', pos + 1);
        // Without a closing '#' on the same line, the '#' is an ordinary code character.
        return close >= 0 && (eol < 0 || close < eol) ? close + 1 : -1;
    }
    QChar closing;
    if (c == u'\'' || c == u'"' || c == u'`')
        closing = c;
    else if (c == u'[')
        closing = u']';
    else
        return -1;
    int i = pos + 1;
    while (i < n) {
        if (sql.at(i) == closing) {
            // A doubled closing quote stands for the character itself.
            if (closing != u']' && i + 1 < n && sql.at(i + 1) == closing) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // The literal or name is unterminated.
    return n;
}

// Follows the keywords of one statement to tell whether a ";" ends it. Only trigger bodies
// contain ";" that do not.
class TriggerTracker
{
public:
    void word(const QString &upper)
    {
        // Only the first four words can make up the header; a first word other than CREATE pushes
        // m_words to 4, so no later word is checked for TRIGGER.
        if (m_words < 4) {
            // CREATE [TEMP|TEMPORARY] TRIGGER
            if (m_words == 0 && upper != QLatin1String("CREATE"))
                m_words = 4;
            else if (upper == QLatin1String("TRIGGER"))
                m_trigger = true;
            ++m_words;
        }
        if (!m_trigger)
            return;
        // BEGIN and CASE each open a level and END closes one, never going below 0; a CASE … END
        // inside the body stays balanced, so it is the body's END that brings the depth back to 0.
        if (upper == QLatin1String("BEGIN") || upper == QLatin1String("CASE"))
            ++m_depth;
        else if (upper == QLatin1String("END") && m_depth > 0)
            --m_depth;
    }
    bool insideBody() const { return m_depth > 0; }
    // Called after each statement, so the next statement's header is read from its first word.
    void reset() { *this = TriggerTracker(); }

private:
    int m_words = 0;
    bool m_trigger = false;
    int m_depth = 0;
};

} // namespace

void SqlLexer::forEachCodeRange(const QString &sql, const std::function<void(int, int)> &code)
{
    int start = 0;
    int i = 0;
    while (i < sql.size()) {
        // i moves one character at a time through code. When a non-code run starts at i, the code
        // before it (start to i) is reported and both start and i jump past the run: for "a'x'b"
        // this gives code(0,1) and then code(4,5).
        const int end = skipNonCode(sql, i);
        if (end < 0) {
            ++i;
            continue;
        }
        // Adjacent non-code runs produce no empty range.
        if (i > start)
            code(start, i);
        i = end;
        start = end;
    }
    // Code running to the end of the text.
    if (start < sql.size())
        code(start, sql.size());
}

void SqlLexer::forEachMarker(const QString &sql, const QString &marker,
                             const std::function<void(int, int, const QString &)> &found)
{
    forEachCodeRange(sql, [&](int begin, int end) {
        int i = begin;
        while (i < end) {
            // The search runs over the whole text, so a hit at or past `end` lies outside this
            // range (perhaps in a literal) and ends the range.
            const int at = sql.indexOf(marker, i);
            if (at < 0 || at >= end)
                return;
            const int nameStart = at + marker.size();
            // A marker character doubled ("::") is an operator, not a marker.
            const bool doubled = (at > begin && sql.at(at - 1) == marker.back())
                                 || (nameStart < end && sql.at(nameStart) == marker.back());
            int nameEnd = nameStart;
            while (nameEnd < end && isNameChar(sql.at(nameEnd)))
                ++nameEnd;
            // A marker with no name characters after it, as in "a : b", is not reported.
            if (!doubled && nameEnd > nameStart)
                found(at, nameEnd - at, sql.mid(nameStart, nameEnd - nameStart));
            // The scan resumes after the name, or right after the marker when no name follows.
            i = qMax(nameEnd, nameStart);
        }
    });
}

QStringList SqlLexer::parameterNames(const QString &sql)
{
    QStringList names;
    forEachMarker(sql, QStringLiteral(":"), [&](int, int, const QString &name) {
        // Duplicates are compared without case, and the first spelling is kept: ":Id … :ID" gives
        // ["Id"].
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    });
    return names;
}

QStringList SqlLexer::macroNames(const QString &sql)
{
    QStringList names;
    forEachMarker(sql, QStringLiteral("&&"), [&](int, int, const QString &name) {
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    });
    return names;
}

QString SqlLexer::replaceMacros(const QString &sql, const QHash<QString, QString> &values)
{
    QHash<QString, QString> lowered;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        lowered.insert(it.key().toLower(), it.value());
    QString result;
    int copied = 0;
    // copied marks how much of sql is already in result. For "a &&x b" with x → "1", the match at
    // 2 with length 3 appends "a " and "1" and sets copied to 5, and the tail " b" follows.
    forEachMarker(sql, QStringLiteral("&&"), [&](int start, int length, const QString &name) {
        const auto value = lowered.constFind(name.toLower());
        // An unknown macro stays in the text, because copied does not move past it.
        if (value == lowered.constEnd())
            return;
        result += QStringView(sql).mid(copied, start - copied);
        result += *value;
        copied = start + length;
    });
    result += QStringView(sql).mid(copied);
    return result;
}

QStringList SqlLexer::splitStatements(const QString &sql)
{
    QStringList statements;
    int statementStart = 0;
    bool hasCode = false;
    TriggerTracker trigger;
    auto finish = [&](int end) {
        // The text from the previous ';' up to `end`, trimmed; a kept statement still contains its
        // own comments.
        const QString text = sql.mid(statementStart, end - statementStart).trimmed();
        // Nothing is added for "; ;" or for a stretch holding only comments, because hasCode stays
        // false.
        if (hasCode)
            statements.append(text);
        hasCode = false;
        trigger.reset();
    };
    forEachCodeRange(sql, [&](int begin, int end) {
        int i = begin;
        while (i < end) {
            const QChar c = sql.at(i);
            if (isNameChar(c)) {
                int wordEnd = i;
                while (wordEnd < end && isNameChar(sql.at(wordEnd)))
                    ++wordEnd;
                // Whole words go to the tracker in upper case, so the keywords match in any case;
                // words inside literals or comments never reach it.
                trigger.word(sql.mid(i, wordEnd - i).toUpper());
                hasCode = true;
                i = wordEnd;
                continue;
            }
            // A ';' inside a trigger body (depth above 0) stays part of the statement.
            if (c == u';' && !trigger.insideBody()) {
                finish(i);
                statementStart = i + 1;
            } else if (!c.isSpace()) {
                hasCode = true;
            }
            ++i;
        }
    });
    // The last statement needs no closing ';'.
    finish(sql.size());
    return statements;
}

} // namespace dbc
