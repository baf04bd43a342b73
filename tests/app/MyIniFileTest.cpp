/*
 * Tests TMyIniFile, which reads and edits an ini-style file on disk. Section and key lookups are
 * case-insensitive, and the first of duplicate names wins. Writes edit the file in place and keep
 * its comments, layout and encoding, and values that would break the line structure are refused.
 * The fixture owns a fresh temporary directory, and its raw-byte helpers let each test compare
 * exact file contents. The Require* readers throw with the key, the value, the section and the
 * file path instead of falling back to a default.
 */
#include "app/UMyIniFile.h"
#include "util/Exception.h"
#include "util/StringList.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

class MyIniFileTest : public testing::Test
{
protected:
    // Paths point into the fixture's temporary directory, which is removed along with the fixture.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    void writeBytes(const QString &fileName, const QByteArray &bytes)
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile closes at scope end, which flushes the bytes before any TMyIniFile reads them.
        file.write(bytes);
    }

    QByteArray readBytes(const QString &fileName) const
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Little-endian UTF-16 with its byte-order mark.
    static QByteArray utf16(const QString &text)
    {
        QByteArray bytes("\xFF\xFE");
        for (QChar c : text) {
            // Each UTF-16 unit is written low byte first; for example, '[' (0x005B) becomes the
            // bytes 5B 00.
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
        return bytes;
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(MyIniFileTest, LongValuesAreCutAtTheReadLimit)
{
    const QString fileName = path("long.uld");
    TMyIniFile ini(fileName);
    // Values longer than MaxValueLength are cut on read: 400000 and 307201 characters both read
    // back as 307200. The exact limit and a short value come back whole.
    const std::pair<int, int> cases[] = {
        {400000, TMyIniFile::MaxValueLength},
        {TMyIniFile::MaxValueLength + 1, TMyIniFile::MaxValueLength},
        {TMyIniFile::MaxValueLength, TMyIniFile::MaxValueLength},
        {10, 10},
    };
    for (const auto &[written, expected] : cases) {
        QString value;
        for (int i = 0; i < written; ++i)
            value += QChar(u'a' + i % 26);
        ini.WriteString("Load", "SourceSql", value);
        EXPECT_EQ(ini.ReadString("Load", "SourceSql", QString()), value.left(expected)) << written;
    }
    EXPECT_EQ(TMyIniFile::MaxValueLength, 307200);
}

TEST_F(MyIniFileTest, WritesPlainLinesAndKeepsTheFilesOrder)
{
    const QString fileName = path("session.uld");
    writeBytes(fileName,
               "; kept comment\r\n"
               "[Load]\r\n"
               "ConvertType=Table To Table\r\n"
               "Other = spaced \r\n"
               "\r\n"
               "[SourceDB]\r\n"
               "Database=a.db\r\n");
    TMyIniFile ini(fileName);
    // The lower-case names match the existing "[Load]" and "ConvertType". The key keeps its
    // original spelling and only its value changes.
    ini.WriteString("load", "convertType", "Query To Table");
    ini.WriteString("Load", "Filter", "100% \"quoted\" C:\\path; ü");
    ini.WriteString("TargetDB", "Database", "b.accdb");
    ini.WriteInteger("TargetDB", "Port", -5);
    ini.WriteBool("TargetDB", "UseUnicode", true);

    // A new key goes after the last key line of its section, before the blank line, and a new
    // section goes at the end of the file. A true Boolean is written as 1, non-ASCII text as
    // UTF-8, and quotes, percent signs, backslashes and semicolons go in unescaped.
    EXPECT_EQ(readBytes(fileName),
              QByteArray("; kept comment\r\n"
                         "[Load]\r\n"
                         "ConvertType=Query To Table\r\n"
                         "Other = spaced \r\n"
                         "Filter=100% \"quoted\" C:\\path; \xC3\xBC\r\n"
                         "\r\n"
                         "[SourceDB]\r\n"
                         "Database=a.db\r\n"
                         "[TargetDB]\r\n"
                         "Database=b.accdb\r\n"
                         "Port=-5\r\n"
                         "UseUnicode=1\r\n"));
    // Spaces around the value are trimmed on read, while the file line keeps them.
    EXPECT_EQ(ini.ReadString("LOAD", "other", "default"), "spaced");
    EXPECT_EQ(ini.ReadString("Load", "Filter", QString()), QString::fromUtf8("100% \"quoted\" C:\\path; ü"));
}

TEST_F(MyIniFileTest, ReadsDefaultsAndTheFirstOfDuplicates)
{
    const QString fileName = path("dup.ini");
    writeBytes(fileName,
               "orphan=ignored\n"
               "[A]\n"
               "key=first\n"
               "KEY=second\n"
               ";key=comment\n"
               "no equals sign\n"
               "empty=\n"
               "[a]\n"
               "key=other section\n"
               "late=in second copy\n");
    TMyIniFile ini(fileName);
    // The first match wins at both levels, so "KEY=second" and the later "[a]" section are never
    // read.
    EXPECT_EQ(ini.ReadString("a", "Key", "d"), "first");
    EXPECT_EQ(ini.ReadString("A", "empty", "d"), "") << "an empty value is not a missing one";
    EXPECT_EQ(ini.ReadString("A", "late", "d"), "d") << "the first section of a name counts";
    // A key above the first section header belongs to no section, not even the empty one.
    EXPECT_EQ(ini.ReadString("", "orphan", "d"), "d");
    EXPECT_EQ(ini.ReadString("Missing", "key", "d"), "d");
    // A file that does not exist reads as defaults and is not created.
    EXPECT_EQ(TMyIniFile(path("absent.ini")).ReadString("A", "key", "d"), "d");
    EXPECT_FALSE(QFile::exists(path("absent.ini"))) << "reading creates nothing";

    StringList keys;
    ini.ReadSection("A", keys);
    // Keys are listed in file order with duplicates kept. Comment lines and lines without '=' are
    // skipped.
    EXPECT_EQ(keys.toQStringList(), QStringList({"key", "KEY", "empty"}));
    StringList values;
    ini.ReadSectionValues("A", values);
    EXPECT_EQ(values.toQStringList(), QStringList({"key=first", "KEY=second", "empty="}));
    StringList sections;
    ini.ReadSections(sections);
    // ReadSections lists both spellings of the repeated section name.
    EXPECT_EQ(sections.toQStringList(), QStringList({"A", "a"}));
    EXPECT_TRUE(ini.SectionExists("a"));
    EXPECT_TRUE(ini.ValueExists("A", "EMPTY"));
    EXPECT_FALSE(ini.ValueExists("A", "no equals sign"));
}

TEST_F(MyIniFileTest, ReadsIntegersAndBooleans)
{
    const QString fileName = path("numbers.ini");
    writeBytes(fileName, "[N]\none=1\nzero=0\nminus=-1\nfive=5\nhex=$1F\nhex2=0x10\ntext=abc\nblank=\nspaced= 7 \n");
    TMyIniFile ini(fileName);
    const struct {
        const char *key;
        int asInteger;
        bool asBool;
    } cases[] = {
        {"one", 1, true},   {"zero", 0, false},  {"minus", -1, true}, {"five", 5, true},
        {"hex", 31, true},  {"hex2", 16, true},  {"text", 42, true},  {"blank", 42, true},
        {"spaced", 7, true}, {"missing", 42, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ini.ReadInteger("N", c.key, 42), c.asInteger) << c.key;
        EXPECT_EQ(ini.ReadBool("N", c.key, true), c.asBool) << c.key;
    }
    EXPECT_FALSE(ini.ReadBool("N", "text", false));
}

TEST_F(MyIniFileTest, DeletesKeysAndSections)
{
    const QString fileName = path("erase.ini");
    writeBytes(fileName, "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n[C]\r\nw=4\r\n");
    TMyIniFile ini(fileName);
    // Deletion matches names case-insensitively, and a missing key or section changes nothing.
    // Erasing a section removes its header and all of its keys.
    ini.DeleteKey("a", "X");
    ini.DeleteKey("A", "missing");
    ini.EraseSection("b");
    ini.EraseSection("missing");
    EXPECT_EQ(readBytes(fileName), QByteArray("[A]\r\ny=2\r\n[C]\r\nw=4\r\n"));
}

TEST_F(MyIniFileTest, ObjectsOnOneFileSeeEachOthersWrites)
{
    const QString fileName = path("shared.ini");
    TMyIniFile first(fileName);
    TMyIniFile second(fileName);
    // Each write lands in the file, and each object's reads reflect writes made through the other
    // object.
    first.WriteString("S", "a", "1");
    second.WriteString("S", "b", "2");
    first.WriteString("S", "c", "3");
    EXPECT_EQ(second.ReadString("S", "c", QString()), "3");
    StringList values;
    first.ReadSectionValues("S", values);
    EXPECT_EQ(values.toQStringList(), QStringList({"a=1", "b=2", "c=3"}));
}

TEST_F(MyIniFileTest, RefusesWritesThatWouldBreakTheFile)
{
    const QString fileName = path("guarded.ini");
    writeBytes(fileName, "[S]\r\nk=v\r\n");
    TMyIniFile ini(fileName);
    const struct {
        QString section, key, value;
    } cases[] = {
        {"S", "k", "two\r\nlines"}, {"S", "k", "lf\nonly"}, {"S", "k=x", "v"},
        {"S", "", "v"},             {"S", "  ", "v"},       {"a]b", "k", "v"},
        {"S\n", "k", "v"},
    };
    // A write throws on CR or LF in any part, '=' in the key, an empty or blank key, or ']' in the
    // section. The file is left byte-for-byte unchanged.
    for (const auto &c : cases)
        EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), Exception) << c.key.toStdString();
    EXPECT_EQ(readBytes(fileName), QByteArray("[S]\r\nk=v\r\n"));
}

TEST_F(MyIniFileTest, WriteIntoMissingFolderRaises)
{
    TMyIniFile ini(path("no-folder/x.ini"));
    // Both the first write and UpdateFile throw when the folder does not exist.
    EXPECT_THROW(ini.WriteString("S", "k", "v"), Exception);
    EXPECT_THROW(ini.UpdateFile(), Exception);
}

TEST_F(MyIniFileTest, UpdateFileCreatesAnEmptyFile)
{
    const QString fileName = path("recent.uld");
    // UpdateFile on a missing file creates it empty.
    TMyIniFile(fileName).UpdateFile();
    EXPECT_TRUE(QFile::exists(fileName));
    EXPECT_EQ(readBytes(fileName), QByteArray());
}

// A file that is not UTF-8 comes from the Windows ANSI code page, whose 0x80 to 0x9F are
// printable characters; what we write is UTF-8, so a file read that way is written back whole in
// UTF-8.
TEST_F(MyIniFileTest, ReadsEachEncodingAndWritesUtf8)
{
    const QString name = QString::fromUtf8("\u00E9t\u00E9 \u2013\u20AC\u2019\u0081");
    const struct {
        const char *label;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"UTF-8", "[S]\r\nname=" + name.toUtf8() + "\r\n", "[S]\r\nname=" + name.toUtf8() + "\r\nk=\xC3\xBC\r\n"},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF[S]\r\nname=" + name.toUtf8() + "\r\n",
         "\xEF\xBB\xBF[S]\r\nname=" + name.toUtf8() + "\r\nk=\xC3\xBC\r\n"},
        {"Windows-1252", "[S]\r\nname=\xE9t\xE9 \x96\x80\x92\x81\r\n",
         "[S]\r\nname=" + name.toUtf8() + "\r\nk=\xC3\xBC\r\n"},
        {"UTF-16 with byte-order mark", utf16("[S]\r\nname=" + name + "\r\n"), utf16("[S]\r\nname=" + name + "\r\nk=\u00FC\r\n")},
    };
    // Files in UTF-8, UTF-8 with BOM and UTF-16 keep their encoding and BOM when written. A
    // Windows-1252 file is rewritten whole in UTF-8, so the name line changes bytes too.
    for (const auto &c : cases) {
        const QString fileName = path("encoded.ini");
        writeBytes(fileName, c.before);
        TMyIniFile ini(fileName);
        EXPECT_EQ(ini.ReadString("S", "name", QString()), name) << c.label;
        ini.WriteString("S", "k", QString::fromUtf8("\u00FC"));
        EXPECT_EQ(readBytes(fileName), c.after) << c.label;
        // Re-reading after the write checks that the rewritten file still decodes to the same
        // name.
        EXPECT_EQ(ini.ReadString("S", "name", QString()), name) << c.label;
    }
}

// Settings that decide what a run does take no default for a value that cannot be read.
TEST_F(MyIniFileTest, RequiredValuesNameWhatCannotBeRead)
{
    const QString fileName = path("strict.uld");
    writeBytes(fileName, "[Load]\nn=12\nhex=$1F\nneg=-3\nblank=\nword=abc\nfrac=1.5\nbig=99999999999\nmode=part\n");
    // The object is const, so every Require* reader used below works on a const object.
    const TMyIniFile ini(fileName);
    EXPECT_EQ(ini.RequireInteger("Load", "n", 7), 12);
    EXPECT_EQ(ini.RequireInteger("Load", "hex", 7), 31);
    EXPECT_EQ(ini.RequireInteger("Load", "neg", 7), -3);
    // A blank or missing value still yields the default. Only a present value that cannot be
    // parsed throws.
    EXPECT_EQ(ini.RequireInteger("Load", "blank", 7), 7);
    EXPECT_EQ(ini.RequireInteger("Load", "missing", 7), 7);
    EXPECT_TRUE(ini.RequireBool("Load", "neg", false));
    EXPECT_TRUE(ini.RequireBool("Load", "missing", true));
    const QStringList modes{"All", "Part"};
    // RequireChoice returns the index of the value in the list, matching case-sensitively unless
    // told otherwise. Here "part" gives 1, while the default case check at 637 throws.
    EXPECT_EQ(ini.RequireChoice("Load", "mode", modes, -1, "a mode", Qt::CaseInsensitive), 1);
    EXPECT_EQ(ini.RequireChoice("Load", "missing", modes, -1, "a mode"), -1);

    const auto message = [](const std::function<void()> &read) {
        try {
            read();
        } catch (const Exception &e) {
            return e.message();
        }
        return QStringLiteral("<no exception>");
    };
    // Every message has the form: key "value" is not <kind> in [section] of "path".
    const QString where = " in [Load] of \"" + fileName + "\"";
    EXPECT_EQ(message([&] { ini.RequireInteger("Load", "word", 7); }), "word \"abc\" is not a whole number" + where);
    EXPECT_EQ(message([&] { ini.RequireInteger("Load", "frac", 7); }), "frac \"1.5\" is not a whole number" + where);
    // A value outside the int range throws instead of wrapping.
    EXPECT_EQ(message([&] { ini.RequireInteger("Load", "big", 7); }), "big \"99999999999\" is not a whole number" + where);
    EXPECT_EQ(message([&] { ini.RequireBool("Load", "word", false); }), "word \"abc\" is not a Boolean (1 or 0)" + where);
    EXPECT_EQ(message([&] { ini.RequireChoice("Load", "mode", modes, -1, "a mode"); }), "mode \"part\" is not a mode" + where);
}

} // namespace
