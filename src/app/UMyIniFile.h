// Plain key=value INI files: session files and "config.ini".
#pragma once

#include "util/Exception.h"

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
/// Files are read as UTF-8 (or as UTF-16 when they begin with its byte-order mark). A file that is
/// not valid UTF-8 was saved in the Windows ANSI code page by another program or an editor, and is
/// read as Windows-1252. UTF-8 and UTF-16 files are written back in the form they were read; a
/// Windows-1252 file is written back whole as UTF-8 (without a byte-order mark, like new files), so
/// that every character a user enters survives.
///
/// Settings that decide what a run does (a count, a mode) are read with the `Require...` forms:
/// for them a value that cannot be read is an error naming the key, the value and the file, never
/// a silent default.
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

    /// As `ReadInteger`, Default when the key is missing or empty; any other text that is not a
    /// whole number raises `InvalidValue`.
    int RequireInteger(const QString &section, const QString &key, int defaultValue) const;
    /// As `ReadBool`, Default when the key is missing or empty; any other text that is not a whole
    /// number raises `InvalidValue`.
    bool RequireBool(const QString &section, const QString &key, bool defaultValue) const;
    /// The position in Choices of the value, compared as Sensitivity says; Default when the key is
    /// missing or empty. Any other value raises `InvalidValue` with What describing the choices.
    int RequireChoice(const QString &section, const QString &key, const QStringList &choices, int defaultValue,
                      const QString &what, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive) const;
    /// The error for a value of Key in Section of this file that is not What ("a whole number",
    /// "a load type (...)"): Key "Value" is not What in [Section] of "FileName".
    Exception InvalidValue(const QString &section, const QString &key, const QString &value,
                           const QString &what) const;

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
