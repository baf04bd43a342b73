#include "session/UBatchOptions.h"

#include "util/Exception.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool TBatchOptions::Validate()
{
    if (SessionFile.isEmpty())
        ErrorMessage = QStringLiteral("Please enter sessoin file name.");
    else if (LogFile.isEmpty())
        ErrorMessage = QStringLiteral("Please enter log file name.");
    else if (BatchFile.isEmpty())
        ErrorMessage = QStringLiteral("Please enter batch file name.");
    else
        return true;
    return false;
}

QString TBatchOptions::GetExePath()
{
    return QCoreApplication::applicationFilePath();
}

QString TBatchOptions::ChangeFileExt(const QString &FileName, const QString &NewExt)
{
    const QFileInfo info(FileName);
    const QString suffix = info.suffix();
    if (suffix.isEmpty())
        return FileName + NewExt;
    return FileName.left(FileName.length() - suffix.length() - 1) + NewExt;
}

QString TBatchOptions::BatchFileExt()
{
#ifdef Q_OS_WIN
    return QStringLiteral(".bat");
#else
    return QStringLiteral(".sh");
#endif
}

QString TBatchOptions::QuoteForShell(const QString &Text)
{
#ifdef Q_OS_WIN
    // Windows file names hold no double quote; "%" would expand a variable in a batch file.
    QString text = Text;
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + text + QLatin1Char('"');
#else
    // Inside single quotes the shell expands nothing; a single quote itself is closed, escaped
    // and reopened.
    QString text = Text;
    text.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
#endif
}

QString TBatchOptions::GetCommandLine() const
{
    return QuoteForShell(GetExePath()) + QStringLiteral("  ") + OptionName + QLatin1Char('=')
           + QuoteForShell(SessionFile) + QStringLiteral(" logfile=") + QuoteForShell(LogFile);
}

void TBatchOptions::CreateBatchFile()
{
    QByteArray content;
#ifndef Q_OS_WIN
    // Without an interpreter line the script only runs from a shell, not from every launcher.
    content = "#!/bin/sh\n";
#endif
    content += GetCommandLine().toLocal8Bit() + "\r\n";
    QSaveFile file(BatchFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw Exception(QStringLiteral("Can not write batch file \"") + BatchFile
                        + QStringLiteral("\": ") + file.errorString());
#ifndef Q_OS_WIN
    QFile::setPermissions(BatchFile, QFile::permissions(BatchFile) | QFileDevice::ExeOwner
                                         | QFileDevice::ExeUser);
#endif
}
