// Colouring of SQL text in the program's SQL editors.
#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Colours keywords (bold blue), string literals and quoted names (dark red), numbers (teal) and
// comments (green italic: "--" to the end of the line and "/* */" across lines) of a document.
// Keywords are those of the dialect of one database kind ("SQLite", "Access"); any other kind
// gets the common SQL keywords.
class TSqlHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    TSqlHighlighter(QTextDocument *document, const QString &dbTypeName = QString());

    // Switches the keyword list to that of dbTypeName and colours the document again.
    void SetDialect(const QString &dbTypeName);

protected:
    void highlightBlock(const QString &text) override;

private:
    QRegularExpression Keywords;
    QTextCharFormat KeywordFormat;
    QTextCharFormat StringFormat;
    QTextCharFormat NumberFormat;
    QTextCharFormat CommentFormat;
};
