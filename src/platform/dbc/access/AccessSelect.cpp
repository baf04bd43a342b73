/*
 * Recognises the single read form described in the header by tokenizing the text and walking the
 * tokens with a Reader, which moves forward only on a case-insensitive match or an explicit take.
 * parse gives no value on an unclosed quote, on the first token that does not fit, or on anything
 * left after an optional ';'.
 */
#include "AccessSelect.h"

#include <QStringList>

namespace dbc {

namespace {

// Words, quoted names (marked by a leading '"') and single-character symbols; none when a
// quoted name is not closed.
std::optional<QStringList> tokenize(const QString &sql)
{
    QStringList tokens;
    int i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'[' || c == u'`' || c == u'"') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            // The first closing character ends the name; there is no doubling inside quoted names.
            const int end = sql.indexOf(close, i + 1);
            if (end < 0)
                return std::nullopt;
            // The leading '"' marks the token as a quoted name for isName, and parse strips it.
            tokens.append(u'"' + sql.mid(i + 1, end - i - 1));
            i = end + 1;
        } else if (c.isLetterOrNumber() || c == u'_') {
            int end = i;
            while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == u'_'))
                ++end;
            tokens.append(sql.mid(i, end - i));
            i = end;
        } else {
            // Every other character is a token of its own, so "1=0" becomes "1", "=", "0", while
            // "10" stays one word.
            tokens.append(QString(c));
            ++i;
        }
    }
    return tokens;
}

class Reader
{
public:
    explicit Reader(QStringList tokens) : m_tokens(std::move(tokens)) {}

    bool accept(const char *word)
    {
        if (m_pos < m_tokens.size() && m_tokens.at(m_pos).compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
            ++m_pos;
            return true;
        }
        return false;
    }

    std::optional<QString> take()
    {
        if (m_pos >= m_tokens.size())
            return std::nullopt;
        return m_tokens.at(m_pos++);
    }

    bool atEnd() const { return m_pos == m_tokens.size(); }

private:
    QStringList m_tokens;
    qsizetype m_pos = 0;
};

bool isName(const QString &token)
{
    // A bare name must start with a letter or '_', so a number such as "10" is not a table name.
    return token.startsWith(u'"') || (!token.isEmpty() && (token.at(0).isLetter() || token.at(0) == u'_'));
}

} // namespace

std::optional<AccessSelect> AccessSelect::parse(const QString &sql)
{
    const auto tokens = tokenize(sql);
    if (!tokens)
        return std::nullopt;
    Reader in(*tokens);
    AccessSelect select;
    if (!in.accept("SELECT"))
        return std::nullopt;
    if (in.accept("TOP")) {
        bool isNumber = false;
        // A missing count reads as an empty string and fails the number check; "-5" fails too,
        // since '-' is a token of its own.
        select.top = in.take().value_or(QString()).toLongLong(&isNumber);
        if (!isNumber || *select.top < 0)
            return std::nullopt;
    }
    // Only '*' may follow, so a column list gives no value.
    if (!in.accept("*") || !in.accept("FROM"))
        return std::nullopt;
    const QString name = in.take().value_or(QString());
    if (!isName(name))
        return std::nullopt;
    select.table = name.startsWith(u'"') ? name.mid(1) : name;
    if (in.accept("WHERE")) {
        // The condition must be exactly 1 = 0.
        if (!in.accept("1") || !in.accept("=") || !in.accept("0"))
            return std::nullopt;
        select.noRows = true;
    }
    in.accept(";");
    if (!in.atEnd())
        return std::nullopt;
    return select;
}

} // namespace dbc
