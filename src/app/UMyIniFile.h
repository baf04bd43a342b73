// Plain key=value INI files: session files and "config.ini".
#pragma once

#include <QString>
#include <QStringList>

class StringList;

/// An INI file read and written in place. Sections and keys are found without regard to case,
/// the first of duplicates counts, and the file keeps its order, comments and any lines it does
/// not understand; a new key goes to the end of its section, a new section to the end of the
/// file. Lines are written as plain "key=value" (nothing escaped) and end with CR LF.
///
/// Every operation works on the file as it is on disk at that moment, and every write is on disk
/// (replaced atomically) when the call returns, so several objects may use one file in turn.
/// Reads of a missing or unreadable file give the defaults; a failed write raises `Exception`.
/// Keys and values are trimmed when read, as the platform's INI service does.
///
/// Files are read as UTF-8 (or as UTF-16 when they begin with its byte-order mark, or as Latin-1
/// when they are not valid UTF-8) and written back in the form they were read; new files are
/// UTF-8 without a byte-order mark.
class TMyIniFile
{
public:
    /// The longest value `ReadString` returns; longer values are cut to this many characters.
    static constexpr int MaxValueLength = 307200;

    explicit TMyIniFile(const QString &fileName);

    const QString &FileName() const { return FFileName; }

    /// The value of Key in Section, at most `MaxValueLength` characters; Default when missing.
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    /// The value as a decimal (or "$"/"0x" hexadecimal) integer; Default when missing or not a number.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    /// True for any non-zero integer; Default when missing or not a number.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;

    /// Sets Key in Section, creating the file, the section and the key as needed. Raises
    /// `Exception` for a value with a line break, a key that is empty or holds "=" or a line
    /// break, or a section name that holds "]" or a line break: written plainly, these would
    /// change the file's structure.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    /// Writes "1" or "0".
    void WriteBool(const QString &section, const QString &key, bool value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    /// The keys of Section in file order.
    void ReadSection(const QString &section, StringList &keys) const;
    /// The section names in file order.
    void ReadSections(StringList &sections) const;
    /// The "key=value" lines of Section in file order.
    void ReadSectionValues(const QString &section, StringList &values) const;

    /// Removes Key from Section; nothing happens when it is missing.
    void DeleteKey(const QString &section, const QString &key);
    /// Removes Section with all its lines; nothing happens when it is missing.
    void EraseSection(const QString &section);

    /// Writes the file as it is now, creating it (empty) when it does not exist.
    void UpdateFile();

private:
    class Content;

    QString FFileName;
};
