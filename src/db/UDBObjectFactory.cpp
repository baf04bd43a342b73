#include "db/UDBObjectFactory.h"

namespace {

// True when text is a non-empty run of decimal digits.
bool IsDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

QString MakeUniqueName(const QString &name, int maxLength, int suffixRoom)
{
    const int limit = qMax(0, maxLength - suffixRoom);
    if (name.size() <= limit)
        return name + QStringLiteral("_1");
    const QString head = name.left(limit);
    const QString tail = name.mid(limit);
    if (tail.startsWith(QLatin1Char('_'))) {
        const QString number = tail.mid(1);
        bool ok = false;
        const qulonglong n = number.toULongLong(&ok);
        if (ok && IsDigits(number))
            return head + QLatin1Char('_') + QString::number(n + 1);
    }
    return head + QStringLiteral("_1");
}

int LastIndexOf(const QString &text, const QStringList &list)
{
    return int(list.lastIndexOf(text));
}

void UnquoteAll(QStringList &list, QChar quoteChar)
{
    for (QString &item : list) {
        if (item.size() >= 2 && item.startsWith(quoteChar) && item.endsWith(quoteChar))
            item = item.mid(1, item.size() - 2);
    }
}
