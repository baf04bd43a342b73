#include "ui/sql/USqlHighlighter.h"

#include <QStringList>

namespace {

// Built once on the first call and shared by every dialect list; the returned reference stays
// valid for the life of the program.
const QStringList &CommonKeywords()
{
    static const QStringList words = {
        "select", "from", "where", "and", "or", "not", "in", "is", "null", "like", "between", "as",
        "insert", "into", "values", "update", "set", "delete", "create", "drop", "alter", "table",
        "index", "view", "unique", "primary", "key", "foreign", "references", "on", "join", "inner",
        "left", "right", "outer", "cross", "group", "by", "order", "having", "distinct", "union", "all",
        "asc", "desc", "case", "when", "then", "else", "end", "exists", "default", "constraint",
        "count", "sum", "avg", "min", "max", "add", "column", "top", "with"};
    return words;
}

// The kind name is compared without regard to case, so "sqlite" gets the SQLite words; an empty or
// unknown name gets only the common list.
QStringList DialectKeywords(const QString &dbTypeName)
{
    QStringList words = CommonKeywords();
    if (dbTypeName.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
        words << "pragma" << "limit" << "offset" << "autoincrement" << "integer" << "text" << "real"
              << "blob" << "numeric" << "vacuum" << "attach" << "detach" << "begin" << "commit"
              << "rollback" << "transaction" << "trigger" << "replace" << "glob" << "cast"
              << "collate" << "without" << "rowid" << "if";
    } else if (dbTypeName.compare(QLatin1String("Access"), Qt::CaseInsensitive) == 0) {
        words << "counter" << "autoincrement" << "memo" << "currency" << "yesno" << "datetime" << "long"
              << "short" << "single" << "double" << "byte" << "text" << "bit" << "longbinary"
              << "percent" << "transform" << "pivot" << "iif" << "nz";
    }
    return words;
}

} // namespace

TSqlHighlighter::TSqlHighlighter(QTextDocument *document, const QString &dbTypeName)
    : QSyntaxHighlighter(document)
{
    KeywordFormat.setForeground(QColor(0, 0, 160));
    KeywordFormat.setFontWeight(QFont::Bold);
    StringFormat.setForeground(QColor(160, 0, 0));
    NumberFormat.setForeground(QColor(0, 128, 128));
    CommentFormat.setForeground(QColor(0, 128, 0));
    CommentFormat.setFontItalic(true);
    SetDialect(dbTypeName);
}

void TSqlHighlighter::SetDialect(const QString &dbTypeName)
{
    // The words are joined into one alternation between word boundaries and matched without regard
    // to case: "Select" and "SELECT" both match, but "selected" does not.
    Keywords = QRegularExpression(QStringLiteral("\\b(") + DialectKeywords(dbTypeName).join(QLatin1Char('|'))
                                      + QStringLiteral(")\\b"),
                                  QRegularExpression::CaseInsensitiveOption);
    // Without this, text already in the document would keep the colours of the previous dialect.
    rehighlight();
}

// One pass from left to right, so that a quote inside a comment or "--" inside a literal is
// taken for what it is. Block state 1 means the block ends inside a "/* */" comment.
void TSqlHighlighter::highlightBlock(const QString &text)
{
    // Matches integers, decimals and exponents, for example "12", "3.5" and "1e-3".
    static const QRegularExpression number(QStringLiteral("\\b\\d+(\\.\\d+)?([eE][-+]?\\d+)?\\b"));
    for (auto it = Keywords.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        setFormat(int(m.capturedStart()), int(m.capturedLength()), KeywordFormat);
    }
    for (auto it = number.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const int start = int(m.capturedStart());
        // Digits inside a name (column1) are part of the name.
        if (start > 0 && (text.at(start - 1).isLetter() || text.at(start - 1) == QLatin1Char('_')))
            continue;
        setFormat(start, int(m.capturedLength()), NumberFormat);
    }
    // Reset first, so that a line which no longer ends inside a comment stops the next line from
    // being coloured as one.
    setCurrentBlockState(0);
    int i = 0;
    if (previousBlockState() == 1) {
        const int close = int(text.indexOf(QLatin1String("*/")));
        const int end = close < 0 ? int(text.size()) : close + 2;
        setFormat(0, end, CommentFormat);
        if (close < 0) {
            setCurrentBlockState(1);
            return;
        }
        i = end;
    }
    while (i < text.size()) {
        const QChar c = text.at(i);
        // A line comment takes the rest of the line and leaves the state 0, so the next line
        // starts outside any comment.
        if (c == QLatin1Char('-') && text.mid(i, 2) == QLatin1String("--")) {
            setFormat(i, int(text.size()) - i, CommentFormat);
            return;
        }
        if (c == QLatin1Char('/') && text.mid(i, 2) == QLatin1String("/*")) {
            const int close = int(text.indexOf(QLatin1String("*/"), i + 2));
            if (close < 0) {
                setFormat(i, int(text.size()) - i, CommentFormat);
                setCurrentBlockState(1);
                return;
            }
            setFormat(i, close + 2 - i, CommentFormat);
            i = close + 2;
            continue;
        }
        // A literal ends at the next quote of the same kind; without one it runs to the end of
        // this line, and the state stays 0.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int end = int(text.indexOf(c, i + 1));
            end = end < 0 ? int(text.size()) : end + 1;
            setFormat(i, end - i, StringFormat);
            i = end;
            continue;
        }
        ++i;
    }
}
