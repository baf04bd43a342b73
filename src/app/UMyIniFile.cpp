/*
 * Loads the whole file into a Content for every call, edits or searches it as a list of lines, and
 * saves it back through QSaveFile, so nothing is cached between calls. Bytes are decoded by
 * byte-order mark or by a UTF-8 trial that falls back to Windows-1252, and the form found is kept
 * for the save. The helpers sectionOfLine and splitKeyLine decide what a header or key line is, so
 * that reads, writes and deletes agree.
 */
#include "UMyIniFile.h"

#include "util/Exception.h"
#include "util/StringList.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QByteArray kUtf16LeBom("\xFF\xFE");
const QString kLineEnd = QStringLiteral("\r\n");

enum class FileEncoding { Utf8, Utf8Bom, Utf16LeBom, Windows1252 };

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F. The five bytes it leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep the code point Windows itself gives them.
QString fromWindows1252(const QByteArray &bytes)
{
    static const char16_t upper[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // One output character per input byte, so the string is sized once and filled in place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        // Bytes 0x80 to 0x9F go through the table; every other byte keeps its own number as the
        // code point, so 0x41 gives 'A'.
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte < 0xA0) ? QChar(upper[byte - 0x80]) : QChar(byte);
    }
    return text;
}

// A decimal, "$" or "0x" hexadecimal integer, as the platform's INI service reads one.
bool parseInteger(const QString &text, int *value)
{
    // ok stays false for empty text and for a bare "$" or "0x", so callers fall back; "$1F" and
    // "0x1f" both give 31.
    bool ok = false;
    if (text.startsWith(u'$'))
        *value = text.mid(1).toInt(&ok, 16);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        *value = text.mid(2).toInt(&ok, 16);
    else
        *value = text.toInt(&ok, 10);
    return ok;
}

// The section name of a header line ("[name]"), or a null string for any other line.
QString sectionOfLine(const QString &line)
{
    // Leading spaces are allowed and text after the first ']' is ignored: "  [ SourceDB ] x" gives
    // "SourceDB".
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return QString();
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
        return QString();
    return trimmed.mid(1, close - 1).trimmed();
}

bool isComment(const QString &trimmedLine)
{
    return trimmedLine.startsWith(u';');
}

// Splits a "key=value" line; false for blank lines, comments and lines without "=".
bool splitKeyLine(const QString &line, QString *key, QString *value)
{
    // The first '=' splits the line, so the value may hold '=': " Path = a=b " gives "Path" and
    // "a=b"; "=x" counts as a key line with an empty key.
    const QString trimmed = line.trimmed();
    const qsizetype eq = trimmed.indexOf(u'=');
    if (trimmed.isEmpty() || isComment(trimmed) || eq < 0)
        return false;
    *key = trimmed.left(eq).trimmed();
    if (value)
        *value = trimmed.mid(eq + 1).trimmed();
    return true;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

// The lines of one INI file and the encoding they were read in.
class TMyIniFile::Content
{
public:
    static Content load(const QString &fileName);
    void save(const QString &fileName) const;

    // Index of the header line of `section`, or -1.
    int findSection(const QString &section) const;
    // Index of the line after the last line of the section whose header is at `header`.
    int sectionEnd(int header) const;
    // Index of the line that holds `key` in `section`, or -1.
    int findKey(const QString &section, const QString &key) const;
    // Calls `visit(lineIndex, key, value)` for every key line of the section at `header`.
    template<typename Visit>
    void forEachKey(int header, Visit visit) const;

    void setValue(const QString &section, const QString &key, const QString &value);
    void removeLines(int first, int end) { lines.remove(first, end - first); }

    QStringList lines;
    FileEncoding encoding = FileEncoding::Utf8;
};

TMyIniFile::Content TMyIniFile::Content::load(const QString &fileName)
{
    // An unopenable or missing file gives an empty Content with the Utf8 default, so reads return
    // defaults and a first write creates a UTF-8 file without a mark.
    Content content;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return content;
    QByteArray bytes = file.readAll();
    QString text;
    if (bytes.startsWith(kUtf16LeBom)) {
        content.encoding = FileEncoding::Utf16LeBom;
        text = QStringDecoder(QStringConverter::Utf16LE)(bytes.mid(kUtf16LeBom.size()));
    } else {
        // The mark is removed before the trial decode, so it never becomes part of the first line,
        // whichever decoding wins.
        const bool bom = bytes.startsWith(kUtf8Bom);
        if (bom)
            bytes.remove(0, kUtf8Bom.size());
        QStringDecoder utf8(QStringConverter::Utf8);
        text = utf8(bytes);
        // One invalid sequence anywhere switches the whole file to Windows-1252, decoded from the
        // same bytes.
        if (utf8.hasError()) {
            content.encoding = FileEncoding::Windows1252;
            text = fromWindows1252(bytes);
        } else {
            content.encoding = bom ? FileEncoding::Utf8Bom : FileEncoding::Utf8;
        }
    }
    StringList lines;
    lines.setText(text);
    content.lines = lines.toQStringList();
    return content;
}

void TMyIniFile::Content::save(const QString &fileName) const
{
    // Every line, the last included, gets CR LF, so a saved file always ends with a line break.
    QString text;
    for (const QString &line : lines)
        text += line + kLineEnd;

    QByteArray bytes;
    switch (encoding) {
    case FileEncoding::Utf16LeBom:
        bytes = kUtf16LeBom + QByteArray(QStringEncoder(QStringConverter::Utf16LE)(text));
        break;
    case FileEncoding::Utf8Bom:
        bytes = kUtf8Bom + text.toUtf8();
        break;
    // Windows-1252 is not kept: the file is written as UTF-8, and the next load reads it as UTF-8.
    case FileEncoding::Windows1252:
    case FileEncoding::Utf8:
        bytes = text.toUtf8();
        break;
    }

    // QSaveFile replaces the target only on commit, so a failed or short write leaves the old file
    // as it was and raises Exception with the device's error text.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("Unable to write to \"%1\": %2").arg(fileName, file.errorString()));
}

int TMyIniFile::Content::findSection(const QString &section) const
{
    for (int i = 0; i < lines.size(); ++i) {
        const QString name = sectionOfLine(lines.at(i));
        // Case is ignored and the first header wins, so key lookups and writes never reach a later
        // duplicate section.
        if (!name.isNull() && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TMyIniFile::Content::sectionEnd(int header) const
{
    // Comments and blank lines belong to the section; with headers at 0 and 4, sectionEnd(0) is 4,
    // and the last section runs to lines.size().
    int i = header + 1;
    while (i < lines.size() && sectionOfLine(lines.at(i)).isNull())
        ++i;
    return i;
}

template<typename Visit>
void TMyIniFile::Content::forEachKey(int header, Visit visit) const
{
    // The index passed on is the real line number, which findKey and its callers use to rewrite or
    // remove that line.
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        QString key;
        QString value;
        if (splitKeyLine(lines.at(i), &key, &value))
            visit(i, key, value);
    }
}

int TMyIniFile::Content::findKey(const QString &section, const QString &key) const
{
    const int header = findSection(section);
    if (header < 0)
        return -1;
    int found = -1;
    forEachKey(header, [&](int line, const QString &name, const QString &) {
        // found < 0 keeps the first match, so of two "Name=" lines only the earlier is read,
        // replaced or deleted.
        if (found < 0 && name.compare(key, Qt::CaseInsensitive) == 0)
            found = line;
    });
    return found;
}

void TMyIniFile::Content::setValue(const QString &section, const QString &key, const QString &value)
{
    const int existing = findKey(section, key);
    if (existing >= 0) {
        QString name;
        // The key as spelled in the file is kept: writing "name" over "Name = x" gives
        // "Name=value", dropping indentation and the spaces around '='.
        splitKeyLine(lines.at(existing), &name, nullptr);
        lines[existing] = name + u'=' + value;
        return;
    }
    const QString line = key + u'=' + value;
    const int header = findSection(section);
    if (header < 0) {
        lines.append(u'[' + section + u']');
        lines.append(line);
        return;
    }
    // After the section's last non-blank line, so blank lines keep separating the sections.
    int insertAt = sectionEnd(header);
    // Header at 2, keys at 3 and 4, a blank at 5 and the next header at 6: sectionEnd is 6, the
    // loop backs up to 5, and the key goes in at 5 with the blank line after it.
    while (insertAt > header + 1 && lines.at(insertAt - 1).trimmed().isEmpty())
        --insertAt;
    lines.insert(insertAt, line);
}

TMyIniFile::TMyIniFile(const QString &fileName)
    : FFileName(fileName)
{
}

QString TMyIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    // A missing section and a missing key both give defaultValue; a key with an empty value gives
    // an empty string.
    const Content content = Content::load(FFileName);
    const int line = content.findKey(section, key);
    if (line < 0)
        return defaultValue;
    QString name;
    QString value;
    splitKeyLine(content.lines.at(line), &name, &value);
    return value.left(MaxValueLength);
}

int TMyIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    int value = 0;
    return parseInteger(ReadString(section, key, QString()), &value) ? value : defaultValue;
}

bool TMyIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    // The default maps to 1 or 0 and so survives the != 0 test; "-1" reads as true, "yes" gives
    // the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

int TMyIniFile::RequireInteger(const QString &section, const QString &key, int defaultValue) const
{
    const QString text = ReadString(section, key, QString());
    if (text.isEmpty())
        return defaultValue;
    int value = 0;
    if (!parseInteger(text, &value))
        throw InvalidValue(section, key, text, QStringLiteral("a whole number"));
    return value;
}

bool TMyIniFile::RequireBool(const QString &section, const QString &key, bool defaultValue) const
{
    const QString text = ReadString(section, key, QString());
    if (text.isEmpty())
        return defaultValue;
    int value = 0;
    if (!parseInteger(text, &value))
        throw InvalidValue(section, key, text, QStringLiteral("a Boolean (1 or 0)"));
    return value != 0;
}

int TMyIniFile::RequireChoice(const QString &section, const QString &key, const QStringList &choices,
                              int defaultValue, const QString &what, Qt::CaseSensitivity sensitivity) const
{
    const QString text = ReadString(section, key, QString());
    if (text.isEmpty())
        return defaultValue;
    // Compared case-sensitively unless told otherwise; with choices {"Append", "Replace"},
    // "Replace" gives 1 and "replace" throws.
    for (int i = 0; i < choices.count(); ++i) {
        if (choices.at(i).compare(text, sensitivity) == 0)
            return i;
    }
    throw InvalidValue(section, key, text, what);
}

Exception TMyIniFile::InvalidValue(const QString &section, const QString &key, const QString &value,
                                   const QString &what) const
{
    return Exception(key + QStringLiteral(" \"") + value + QStringLiteral("\" is not ") + what + QStringLiteral(" in [")
                     + section + QStringLiteral("] of \"") + FFileName + u'"');
}

void TMyIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    if (section.contains(u']') || hasLineBreak(section))
        throw Exception(QStringLiteral("Invalid INI section name \"%1\" for \"%2\"").arg(section, FFileName));
    if (key.trimmed().isEmpty() || key.contains(u'=') || hasLineBreak(key))
        throw Exception(QStringLiteral("Invalid INI key name \"%1\" for \"%2\"").arg(key, FFileName));
    if (hasLineBreak(value))
        throw Exception(QStringLiteral("The value of INI key \"%1\" holds a line break and cannot be written to \"%2\"")
                            .arg(key, FFileName));
    // Each write reloads and rewrites the whole file, one full read and save per key.
    Content content = Content::load(FFileName);
    content.setValue(section, key, value);
    content.save(FFileName);
}

void TMyIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TMyIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TMyIniFile::SectionExists(const QString &section) const
{
    return Content::load(FFileName).findSection(section) >= 0;
}

bool TMyIniFile::ValueExists(const QString &section, const QString &key) const
{
    return Content::load(FFileName).findKey(section, key) >= 0;
}

void TMyIniFile::ReadSection(const QString &section, StringList &keys) const
{
    keys.clear();
    const Content content = Content::load(FFileName);
    const int header = content.findSection(section);
    if (header >= 0)
        content.forEachKey(header, [&](int, const QString &key, const QString &) { keys.add(key); });
}

void TMyIniFile::ReadSections(StringList &sections) const
{
    sections.clear();
    for (const QString &line : Content::load(FFileName).lines) {
        const QString name = sectionOfLine(line);
        if (!name.isNull())
            sections.add(name);
    }
}

void TMyIniFile::ReadSectionValues(const QString &section, StringList &values) const
{
    values.clear();
    const Content content = Content::load(FFileName);
    const int header = content.findSection(section);
    if (header >= 0) {
        content.forEachKey(header, [&](int, const QString &key, const QString &value) {
            // Values are trimmed as in ReadString but not cut to MaxValueLength.
            values.addPair(key, value);
        });
    }
}

void TMyIniFile::DeleteKey(const QString &section, const QString &key)
{
    Content content = Content::load(FFileName);
    const int line = content.findKey(section, key);
    // A missing key returns before any save, so the file keeps its encoding and line ends.
    if (line < 0)
        return;
    content.removeLines(line, line + 1);
    content.save(FFileName);
}

void TMyIniFile::EraseSection(const QString &section)
{
    Content content = Content::load(FFileName);
    const int header = content.findSection(section);
    if (header < 0)
        return;
    // Removes the header and every line up to the next header, comments and blank lines included.
    content.removeLines(header, content.sectionEnd(header));
    content.save(FFileName);
}

void TMyIniFile::UpdateFile()
{
    // A missing file is saved empty as UTF-8; an existing one gets CR LF line ends and, if read as
    // Windows-1252, becomes UTF-8.
    Content::load(FFileName).save(FFileName);
}
