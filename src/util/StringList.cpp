#include "StringList.h"

#include <algorithm>

namespace {

const QChar kNameValueSeparator = u'=';
const QString kLineBreak = QStringLiteral("\r\n");

// Blanks and control characters separate entries of a non-strict delimited text.
bool isBlank(QChar c)
{
    return c.unicode() <= u' ';
}

QString quoted(const QString &s, QChar quote)
{
    QString result = s;
    result.replace(quote, QString(2, quote));
    return quote + result + quote;
}

// Reads a quoted entry starting at `pos` (on the opening quote); doubled quotes stand for one.
// An entry whose closing quote is missing runs to the end of the text. Leaves `pos` after the
// closing quote.
QString extractQuoted(const QString &text, qsizetype &pos, QChar quote)
{
    QString result;
    ++pos;
    while (pos < text.size()) {
        const QChar c = text.at(pos++);
        if (c != quote) {
            result += c;
            continue;
        }
        if (pos < text.size() && text.at(pos) == quote) {
            result += quote;
            ++pos;
            continue;
        }
        break;
    }
    return result;
}

} // namespace

StringList::StringList(std::initializer_list<QString> items)
    : m_items(items)
{
}

StringList::StringList(const QStringList &items)
    : m_items(items)
{
}

int StringList::add(const QString &item)
{
    m_items.append(item);
    return count() - 1;
}

void StringList::addStrings(const StringList &other)
{
    m_items.append(other.m_items);
}

void StringList::insert(int index, const QString &item)
{
    m_items.insert(index, item);
}

void StringList::removeAt(int index)
{
    m_items.removeAt(index);
}

int StringList::indexOf(const QString &item) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_items.at(i).compare(item, m_caseSensitivity) == 0)
            return i;
    }
    return -1;
}

void StringList::sort()
{
    const Qt::CaseSensitivity cs = m_caseSensitivity;
    std::stable_sort(m_items.begin(), m_items.end(), [cs](const QString &a, const QString &b) {
        return a.compare(b, cs) < 0;
    });
}

void StringList::setCaseSensitive(bool on)
{
    m_caseSensitivity = on ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

int StringList::separatorPos(int index) const
{
    return static_cast<int>(m_items.at(index).indexOf(kNameValueSeparator));
}

int StringList::indexOfName(const QString &name) const
{
    for (int i = 0; i < count(); ++i) {
        const int sep = separatorPos(i);
        if (sep >= 0 && QStringView(m_items.at(i)).left(sep).compare(name, m_caseSensitivity) == 0)
            return i;
    }
    return -1;
}

QString StringList::name(int index) const
{
    const int sep = separatorPos(index);
    return sep >= 0 ? m_items.at(index).left(sep) : QString();
}

QString StringList::valueFromIndex(int index) const
{
    const int sep = separatorPos(index);
    return sep >= 0 ? m_items.at(index).mid(sep + 1) : QString();
}

void StringList::setValueFromIndex(int index, const QString &value)
{
    m_items[index] = name(index) + kNameValueSeparator + value;
}

QString StringList::value(const QString &name) const
{
    const int index = indexOfName(name);
    return index >= 0 ? valueFromIndex(index) : QString();
}

void StringList::setValue(const QString &name, const QString &value)
{
    const int index = indexOfName(name);
    if (value.isEmpty()) {
        if (index >= 0)
            removeAt(index);
        return;
    }
    if (index >= 0)
        m_items[index] = name + kNameValueSeparator + value;
    else
        addPair(name, value);
}

int StringList::addPair(const QString &name, const QString &value)
{
    return add(name + kNameValueSeparator + value);
}

QStringList StringList::names() const
{
    QStringList result;
    for (int i = 0; i < count(); ++i)
        result.append(name(i));
    return result;
}

QString StringList::text() const
{
    QString result;
    for (const QString &item : m_items)
        result += item + kLineBreak;
    return result;
}

void StringList::setText(const QString &text)
{
    m_items.clear();
    qsizetype start = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QChar c = text.at(pos);
        if (c != u'\r' && c != u'\n') {
            ++pos;
            continue;
        }
        m_items.append(text.mid(start, pos - start));
        ++pos;
        if (c == u'\r' && pos < text.size() && text.at(pos) == u'\n')
            ++pos;
        start = pos;
    }
    if (start < text.size())
        m_items.append(text.mid(start));
}

QString StringList::delimitedText(QChar delimiter, QChar quote, bool strictDelimiter) const
{
    if (count() == 1 && m_items.first().isEmpty())
        return QString(2, quote);
    const auto needsQuotes = [&](const QString &s) {
        return std::any_of(s.begin(), s.end(), [&](QChar c) {
            return c == delimiter || c == quote || c.isNull() || (!strictDelimiter && isBlank(c));
        });
    };
    QStringList parts;
    for (const QString &item : m_items)
        parts.append(needsQuotes(item) ? quoted(item, quote) : item);
    return parts.join(delimiter);
}

void StringList::setDelimitedText(const QString &text, QChar delimiter, QChar quote,
                                  bool strictDelimiter)
{
    m_items.clear();
    const qsizetype size = text.size();
    qsizetype pos = 0;
    const auto skipBlanks = [&] {
        if (!strictDelimiter) {
            while (pos < size && isBlank(text.at(pos)))
                ++pos;
        }
    };
    skipBlanks();
    while (pos < size) {
        if (text.at(pos) == quote) {
            m_items.append(extractQuoted(text, pos, quote));
        } else {
            const qsizetype start = pos;
            while (pos < size && text.at(pos) != delimiter
                   && (strictDelimiter || !isBlank(text.at(pos))))
                ++pos;
            m_items.append(text.mid(start, pos - start));
        }
        skipBlanks();
        if (pos < size && text.at(pos) == delimiter) {
            // A delimiter that ends the text still separates: one more, empty, entry follows.
            if (pos + 1 == size)
                m_items.append(QString());
            ++pos;
            skipBlanks();
        }
    }
}
