#include "session/UBatchOptions.h"

#include "session/UConvertSessionObjectFactory.h"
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
        return ValidateFiles();
    return false;
}

bool TBatchOptions::ValidateFiles()
{
    // The logons are written into the session file and the batch file replaces whatever has its
    // name: a wrong name must not turn another file into a broken session or a script.
    if (!QFileInfo(SessionFile).isFile())
        ErrorMessage = QStringLiteral("Session file \"") + SessionFile + QStringLiteral("\" does not exist.");
    else if (CurrentSessionObjectFactory == nullptr || !CurrentSessionObjectFactory->IsSessionFile(SessionFile))
        ErrorMessage = QLatin1Char('"') + SessionFile + QStringLiteral("\" is not a session file.");
    else if (SameFile(SessionFile, LogFile) || SameFile(SessionFile, BatchFile) || SameFile(LogFile, BatchFile))
        ErrorMessage = QStringLiteral("Session, log and batch file must be three different files.");
    else
        return true;
    return false;
}

bool TBatchOptions::SameFile(const QString &A, const QString &B)
{
    const QString a = QFileInfo(A).absoluteFilePath();
    const QString b = QFileInfo(B).absoluteFilePath();
#ifdef Q_OS_WIN
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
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
#ifdef Q_OS_WIN
    content = GetCommandLine().toLocal8Bit() + "\r\n";
#else
    // Without an interpreter line the script only runs from a shell, not from every launcher.
    // The shell would keep a carriage return as part of the last argument (the log file name),
    // so the line ends with a plain line feed.
    content = "#!/bin/sh\n" + GetCommandLine().toLocal8Bit() + "\n";
#endif
    QSaveFile file(BatchFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw Exception(QStringLiteral("Can not write batch file \"") + BatchFile
                        + QStringLiteral("\": ") + file.errorString());
#ifndef Q_OS_WIN
    QFile::setPermissions(BatchFile, QFile::permissions(BatchFile) | QFileDevice::ExeOwner
                                         | QFileDevice::ExeUser);
#endif
}
