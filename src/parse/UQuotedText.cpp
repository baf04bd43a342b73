#include "UQuotedText.h"

QString UnquoteText(const QString &text, QChar quote)
{
    if (text.size() < 2 || text.front() != quote)
        return text;
    QString inner;
    inner.reserve(text.size() - 2);
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text.at(i) != quote) {
            inner.append(text.at(i));
            continue;
        }
        if (i + 1 < text.size() && text.at(i + 1) == quote) {
            inner.append(quote);
            ++i;
            continue;
        }
        // The closing quote: only a quote that ends the text makes it one quoted value.
        return i == text.size() - 1 ? inner : text;
    }
    return text;
}
