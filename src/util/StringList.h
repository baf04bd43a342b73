// The ordered string list that the whole program shares.
#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

/// An ordered list of strings with the conventions the program's files and maps rely on:
///
/// * name=value access: an entry "Name=Value" has the name before the first "=" and the value
///   after it; names are compared without regard to case (unless `setCaseSensitive(true)`), and
///   an entry without "=" has no name;
/// * comma text and delimited text: entries joined by a delimiter, an entry quoted (inner quote
///   characters doubled) when it contains a blank or control character, the quote character or
///   the delimiter; reading splits at delimiters outside quotes and, unless the delimiter is
///   strict, also at blanks and control characters outside quotes;
/// * line text: every entry followed by CR LF.
///
/// `indexOf`, `contains` and `sort` follow the same case rule as names.
class StringList
{
public:
    StringList() = default;
    StringList(std::initializer_list<QString> items);
    explicit StringList(const QStringList &items);

    int count() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const QString &at(int index) const { return m_items.at(index); }
    const QString &operator[](int index) const { return m_items.at(index); }
    QString &operator[](int index) { return m_items[index]; }

    /// Appends an entry and returns its index.
    int add(const QString &item);
    /// Appends every entry of another list.
    void addStrings(const StringList &other);
    void insert(int index, const QString &item);
    void removeAt(int index);
    void clear() { m_items.clear(); }

    /// Index of the first entry equal to `item` under the list's case rule, or -1.
    int indexOf(const QString &item) const;
    bool contains(const QString &item) const { return indexOf(item) >= 0; }
    /// Sorts the entries under the list's case rule (stable for entries that compare equal).
    void sort();

    bool caseSensitive() const { return m_caseSensitivity == Qt::CaseSensitive; }
    void setCaseSensitive(bool on);

    // --- name=value access ---------------------------------------------------------------

    /// Index of the first entry whose name equals `name`, or -1.
    int indexOfName(const QString &name) const;
    /// The name of entry `index`: the text before its first "=", empty when it has none.
    QString name(int index) const;
    /// The value of entry `index`: the text after its first "=", empty when it has none.
    QString valueFromIndex(int index) const;
    /// Replaces the value of entry `index`, keeping its name.
    void setValueFromIndex(int index, const QString &value);
    /// The value of the first entry named `name`; empty when there is none.
    QString value(const QString &name) const;
    /// Sets the value of the first entry named `name`, appending "name=value" when there is none.
    /// An empty value removes the entry instead, so that "absent" and "empty" read alike.
    void setValue(const QString &name, const QString &value);
    /// Appends "name=value" even when the value is empty or the name already exists.
    int addPair(const QString &name, const QString &value);
    /// All names in order (entries without "=" give an empty name).
    QStringList names() const;

    // --- texts ---------------------------------------------------------------------------

    /// Every entry followed by CR LF.
    QString text() const;
    /// Replaces the entries by the lines of `text`; CR LF, CR and LF all end a line, and a final
    /// line break does not make an empty last entry.
    void setText(const QString &text);

    /// The delimited text with "," and the double quote, blanks also separating when read.
    QString commaText() const { return delimitedText(u',', u'"', false); }
    void setCommaText(const QString &text) { setDelimitedText(text, u',', u'"', false); }

    /// The entries joined by `delimiter`; see the class comment for the quoting. A list of one
    /// empty entry gives two quote characters so that it reads back as one entry.
    QString delimitedText(QChar delimiter, QChar quote = u'"', bool strictDelimiter = false) const;
    /// Replaces the entries by those of a delimited text. With `strictDelimiter` only the
    /// delimiter separates entries and blanks are kept.
    void setDelimitedText(const QString &text, QChar delimiter, QChar quote = u'"',
                          bool strictDelimiter = false);

    const QStringList &toQStringList() const { return m_items; }
    QStringList::const_iterator begin() const { return m_items.cbegin(); }
    QStringList::const_iterator end() const { return m_items.cend(); }

    friend bool operator==(const StringList &a, const StringList &b) { return a.m_items == b.m_items; }

private:
    int separatorPos(int index) const;

    QStringList m_items;
    Qt::CaseSensitivity m_caseSensitivity = Qt::CaseInsensitive;
};
