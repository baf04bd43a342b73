/*
 * Escapes control characters so that a log value stays on one visible line; text without any
 * control character is returned as it came, with no new string built.
 */
#include "engine/ULogText.h"

#include <algorithm>

namespace {

bool IsControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

} // namespace

QString EscapeLogValue(const QString &Value)
{
    const auto firstControl = std::find_if(Value.begin(), Value.end(), [](QChar c) { return IsControl(c.unicode()); });
    if (firstControl == Value.end())
        return Value;
    QString escaped;
    escaped.reserve(Value.size() + 16);
    for (const QChar c : Value) {
        const char16_t u = c.unicode();
        if (!IsControl(u))
            escaped += c;
        else if (u == u'\r')
            escaped += QLatin1String("\\r");
        else if (u == u'\n')
            escaped += QLatin1String("\\n");
        else if (u == u'\t')
            escaped += QLatin1String("\\t");
        else if (u < 0x100)
            escaped += QLatin1String("\\x") + QString::number(int(u), 16).rightJustified(2, QLatin1Char('0')).toUpper();
        else
            escaped += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
    }
    return escaped;
}
