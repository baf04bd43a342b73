// SQL colouring for the query page's editor.
#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Keywords in bold, quoted text and numbers in the palette's link colour, comments in italics;
// colours come from the application palette so that the text stays readable in dark themes.
class TSqlHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit TSqlHighlighter(QTextDocument *Document);

protected:
    void highlightBlock(const QString &Text) override;

private:
    struct TRule
    {
        QRegularExpression Pattern;
        QTextCharFormat Format;
    };
    QList<TRule> FRules;
};
