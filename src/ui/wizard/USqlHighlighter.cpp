/*
 * Highlights each text block by running every rule's pattern over it and applying that rule's
 * format to each match. Rules apply in the order added, so a later format overwrites an earlier
 * one where matches overlap. A keyword inside a quoted string or after -- therefore takes the
 * literal or comment format.
 */
#include "ui/wizard/USqlHighlighter.h"

#include <QGuiApplication>
#include <QPalette>

TSqlHighlighter::TSqlHighlighter(QTextDocument *Document) : QSyntaxHighlighter(Document)
{
    QTextCharFormat keyword;
    keyword.setFontWeight(QFont::Bold);
    QTextCharFormat literal;
    literal.setForeground(QGuiApplication::palette().link());
    QTextCharFormat comment;
    comment.setFontItalic(true);
    comment.setForeground(QGuiApplication::palette().placeholderText());
    const QString keywords = QStringLiteral(
        "select|from|where|and|or|not|in|is|null|like|between|join|inner|left|right|outer|cross|on|as|"
        "group|by|order|having|union|all|distinct|limit|offset|case|when|then|else|end|asc|desc|with|"
        "exists|cast|count|sum|avg|min|max");
    // Word boundaries keep "order" from matching inside "orders". The case-insensitive option
    // makes SELECT and select both bold.
    FRules.append({QRegularExpression(QStringLiteral("\\b(") + keywords + QStringLiteral(")\\b"),
                                      QRegularExpression::CaseInsensitiveOption),
                   keyword});
    FRules.append({QRegularExpression(QStringLiteral("\\b\\d+(\\.\\d+)?\\b")), literal});
    // Doubled quotes stay inside one literal, so 'it''s' matches as a whole.
    FRules.append({QRegularExpression(QStringLiteral("'([^']|'')*'")), literal});
    FRules.append({QRegularExpression(QStringLiteral("--[^\\n]*")), comment});
}

void TSqlHighlighter::highlightBlock(const QString &Text)
{
    for (const TRule &rule : FRules) {
        for (auto match = rule.Pattern.globalMatch(Text); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            setFormat(int(found.capturedStart()), int(found.capturedLength()), rule.Format);
        }
    }
}
