// File names with date placeholders, backups, byte-order marks and encodings.
#include "engine/UFlatFileWriter.h"
#include "engine/UTxtWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file is missing or cannot be opened, so a comparison with the
// expected bytes fails instead of crashing.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A single QDateTime feeds every placeholder, so all parts of a name come from the same instant.
TEST(FileWriterTest, DatePlaceholdersExpandFromOneClockReading)
{
    const QDateTime when(QDate(2019, 3, 5), QTime(7, 8, 9));
    // #yyyy# gives 2019 and #mm# gives the zero-padded month 03.
    EXPECT_EQ(TFileWriter::ExpandDatePlaceholders(QStringLiteral("/out/t_#yyyy##mm#.sql"), when),
              QStringLiteral("/out/t_201903.sql"));
    // Placeholders are matched regardless of case: #YYYY# gives 2019, #Dd# the day 05, #hh# 07,
    // #MI# the minutes 08 and #ss# 09.
    EXPECT_EQ(TFileWriter::ExpandDatePlaceholders(QStringLiteral("#YYYY#-#Dd#_#hh##MI##ss#"), when),
              QStringLiteral("2019-05_070809"));
    // "#b#" is not a known placeholder and stays as written.
    EXPECT_EQ(TFileWriter::ExpandDatePlaceholders(QStringLiteral("a#b#c"), when), QStringLiteral("a#b#c"));
}

TEST(FileWriterTest, EncodingDecidesMarkAndBytes)
{
    struct Case {
        const char *encoding;
        QByteArray expected;
    };
    const QString text = QString::fromUtf8("é€");
    const QList<Case> cases{
        {"UTF-8 + BOM", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"UTF-8", text.toUtf8()},
        {"Unicode", QByteArray("\xFF\xFE\xE9\x00\xAC\x20", 6)},
        {"Unicode Big Endian", QByteArray("\xFE\xFF\x00\xE9\x20\xAC", 6)},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        TFlatFileWriter writer;
        writer.SetEncodingName(QString::fromLatin1(c.encoding));
        // sub/dir does not exist yet, so OpenFile must create the folders before writing.
        writer.SetFileName(dir.filePath(QStringLiteral("sub/dir/out.txt")));
        writer.OpenFile();
        writer.WriteText(text);
        writer.AfterWork();
        // The expected bytes come from the case list: "UTF-8 + BOM" and both Unicode cases begin
        // with a mark, and plain "UTF-8" has none.
        EXPECT_EQ(ReadFile(dir.filePath(QStringLiteral("sub/dir/out.txt"))), c.expected) << c.encoding;
    }
}

TEST(FileWriterTest, ExistingFileBecomesTheBackup)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.sql"));
    // A new writer per pass opens the same path each time. The existing file moves to path +
    // ".bak", so after three passes "first" is gone.
    for (const char *content : {"first", "second", "third"}) {
        TFlatFileWriter writer;
        writer.SetFileName(path);
        writer.OpenFile();
        writer.WriteText(QString::fromLatin1(content));
        writer.AfterWork();
    }
    EXPECT_EQ(ReadFile(path), QByteArray("third"));
    EXPECT_EQ(ReadFile(path + QStringLiteral(".bak")), QByteArray("second"));
}

TEST(FileWriterTest, TxtWriterQuotesAndHeaders)
{
    QTemporaryDir dir;
    TTxtWriter writer;
    writer.SetFileName(dir.filePath(QStringLiteral("x.csv")));
    writer.SetFieldNames({QStringLiteral("a"), QStringLiteral("b")});
    writer.SetHeader(true);
    writer.BeforeWork();
    writer.BeginRecord();
    writer.SetValue(0, QStringLiteral("1,2"));
    writer.SetValue(1, QStringLiteral("say \"hi\"\r\nbye"));
    writer.Write();
    writer.AfterWork();
    EXPECT_EQ(ReadFile(dir.filePath(QStringLiteral("x.csv"))),
              QByteArray("\"a\",\"b\"\r\n\"1,2\",\"say \"\"hi\"\" bye\"\r\n"));
}
