/*
 * Writes a text file from its start. OpenFile prepares the folder, keeps any previous file as a
 * .bak copy, creates the file empty and writes the encoding's byte-order mark. WriteText then
 * appends encoded text, and AfterWork flushes and closes. The QFile is owned through FFile, and
 * WriteBom and WriteText dereference it, so they need a successful OpenFile first.
 */
#include "engine/UFlatFileWriter.h"

#include "util/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

TFlatFileWriter::TFlatFileWriter() = default;

TFlatFileWriter::~TFlatFileWriter() = default;

void TFlatFileWriter::OpenFile()
{
    // A repeat call closes the previous file before its path is renamed below.
    CloseFile();
    const QFileInfo info(FFilePath);
    if (!QDir().mkpath(info.absolutePath()))
        throw Exception(QStringLiteral("Cannot create folder ") + info.absolutePath());
    if (info.exists()) {
        const QString backup = FFilePath + QStringLiteral(".bak");
        // An older .bak is removed first because QFile::rename does not overwrite an existing
        // target; e.g. out.txt becomes out.txt.bak, replacing the previous one.
        QFile::remove(backup);
        if (!QFile::rename(FFilePath, backup))
            throw Exception(QStringLiteral("Cannot rename ") + FFilePath + QStringLiteral(" to ") + backup);
    }
    auto file = std::make_unique<QFile>(FFilePath);
    if (!file->open(QIODevice::ReadWrite | QIODevice::Truncate))
        throw Exception(QStringLiteral("Cannot create file \"") + FFilePath + QStringLiteral("\". ") + file->errorString());
    // The handle is stored only after a successful open, so on failure FFile stays empty and
    // IsOpen reports false.
    FFile = std::move(file);
    WriteBom();
}

void TFlatFileWriter::WriteBom()
{
    if (FEncodingName == QLatin1String("UTF-8 + BOM"))
        FFile->write("\xEF\xBB\xBF", 3);
    else if (FEncodingName == QLatin1String("Unicode"))
        FFile->write("\xFF\xFE", 2);
    else if (FEncodingName == QLatin1String("Unicode Big Endian"))
        FFile->write("\xFE\xFF", 2);
}

void TFlatFileWriter::WriteText(const QString &Text)
{
    QByteArray bytes;
    // ANSI uses the system codec; any name containing "UTF-8", with or without BOM, gives UTF-8;
    // every other name gives UTF-16, big-endian only for "Unicode Big Endian".
    if (FEncodingName == QLatin1String("ANSI")) {
        QStringEncoder encoder(QStringEncoder::System);
        bytes = encoder.encode(Text);
    } else if (FEncodingName.contains(QLatin1String("UTF-8"))) {
        bytes = Text.toUtf8();
    } else {
        QStringEncoder encoder(FEncodingName == QLatin1String("Unicode Big Endian") ? QStringEncoder::Utf16BE
                                                                                    : QStringEncoder::Utf16LE);
        bytes = encoder.encode(Text);
    }
    // A short write counts as a failure and is reported with the device's error text.
    if (FFile->write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Cannot write file \"") + FFilePath + QStringLiteral("\". ") + FFile->errorString());
}

bool TFlatFileWriter::IsOpen() const
{
    return FFile != nullptr && FFile->isOpen();
}

void TFlatFileWriter::CloseFile()
{
    if (FFile) {
        FFile->close();
        FFile.reset();
    }
}

void TFlatFileWriter::AfterWork()
{
    // Writes are buffered: a full disk may show only now.
    if (FFile && FFile->isOpen() && !FFile->flush()) {
        // The reason is read before CloseFile, which drops the QFile and its error string with it.
        const QString reason = FFile->errorString();
        CloseFile();
        throw Exception(QStringLiteral("Cannot write file \"") + FFilePath + QStringLiteral("\". ") + reason);
    }
    CloseFile();
}
