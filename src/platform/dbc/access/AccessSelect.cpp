#include "AccessSelect.h"

#include "util/Exception.h"

#include <QStringList>

namespace dbc {

namespace {

// Splits the text into words, quoted names (kept with a leading '"' marker) and symbols.
QStringList tokenize(const QString &sql, bool &ok)
{
    QStringList tokens;
    ok = true;
    int i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'[' || c == u'`' || c == u'"') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            const int end = sql.indexOf(close, i + 1);
            if (end < 0) {
                ok = false;
                return tokens;
            }
            tokens.append(u'"' + sql.mid(i + 1, end - i - 1));
            i = end + 1;
        } else if (c.isLetterOrNumber() || c == u'_') {
            int end = i;
            while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == u'_'))
                ++end;
            tokens.append(sql.mid(i, end - i));
            i = end;
        } else {
            tokens.append(QString(c));
            ++i;
        }
    }
    return tokens;
}

class Parser
{
public:
    explicit Parser(QStringList tokens) : m_tokens(std::move(tokens)) {}

    std::unique_ptr<AccessSelect> statement()
    {
        auto select = std::make_unique<AccessSelect>();
        expect("SELECT");
        if (accept("TOP")) {
            bool isNumber = false;
            select->top = take().toLongLong(&isNumber);
            if (!isNumber || *select->top < 0)
                throw failure();
        }
        if (accept("*")) {
            source(*select, false);
        } else {
            expect("COUNT");
            expect("(");
            if (!accept("*"))
                expect("1");
            expect(")");
            select->count = true;
            source(*select, true);
        }
        return select;
    }

    void end()
    {
        accept(";");
        if (m_pos != m_tokens.size())
            throw failure();
    }

    struct Failure
    {
    };
    static Failure failure() { return Failure{}; }

private:
    void source(AccessSelect &select, bool mayBeQuery)
    {
        expect("FROM");
        if (mayBeQuery && accept("(")) {
            select.inner = statement();
            expect(")");
            const bool as = accept("AS");
            if (m_pos < m_tokens.size() && isName(m_tokens.at(m_pos)))
                ++m_pos; // the alias
            else if (as)
                throw failure();
            return;
        }
        const QString name = take();
        if (!isName(name))
            throw failure();
        select.table = name.startsWith(u'"') ? name.mid(1) : name;
        if (accept("WHERE")) {
            expect("1");
            expect("=");
            expect("0");
            select.noRows = true;
        }
    }

    static bool isName(const QString &token)
    {
        return token.startsWith(u'"') || (!token.isEmpty() && (token.at(0).isLetter() || token.at(0) == u'_'));
    }

    QString take()
    {
        if (m_pos >= m_tokens.size())
            throw failure();
        return m_tokens.at(m_pos++);
    }

    bool accept(const char *word)
    {
        if (m_pos < m_tokens.size() && m_tokens.at(m_pos).compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
            ++m_pos;
            return true;
        }
        return false;
    }

    void expect(const char *word)
    {
        if (!accept(word))
            throw failure();
    }

    QStringList m_tokens;
    qsizetype m_pos = 0;
};

} // namespace

std::unique_ptr<AccessSelect> AccessSelect::parse(const QString &sql)
{
    bool ok = false;
    const QStringList tokens = tokenize(sql, ok);
    try {
        if (!ok)
            throw Parser::failure();
        Parser parser(tokens);
        auto select = parser.statement();
        parser.end();
        return select;
    } catch (const Parser::Failure &) {
        throw Exception(QStringLiteral("The Access provider of this build reads whole tables only "
                                       "(\"select * from table\" and its count); this statement needs the "
                                       "Access SQL engine, which is not available yet: ")
                        + sql.trimmed());
    }
}

} // namespace dbc
