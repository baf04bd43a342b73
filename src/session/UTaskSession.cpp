/*
 * Base of every session kind. It handles the file name, the ".bak" copy before saving, the
 * recent-file list and the template copy of a run, while subclasses supply reading, writing,
 * comparison and emptiness. IsModified compares with the file by loading a fresh session of the
 * same kind from it. The recent list's key, the extension used by TemplateFileName and the section
 * name come from SetSessionFileSetting.
 */
#include "session/UTaskSession.h"

#include "log/ULog.h"
#include "util/Exception.h"

#include <QFile>
#include <QFileInfo>

QString TTaskSession::RecentListRoot()
{
    return QStringLiteral("Software\\Marrowby\\Quillmoor\\");
}

void TTaskSession::SetSessionFileSetting(const TSessionFileSetting &Setting)
{
    // The sub-key is appended to the root path, so an empty sub-key points the recent list at the
    // root itself.
    FRecentList.SetRegistryKey(RecentListRoot() + Setting.RegistryKey);
    FFileFilter = Setting.FileFilter;
    FFileExt = Setting.FileExt;
    FSectionName = Setting.SectionName;
}

QString TTaskSession::EnsureSectionName()
{
    if (FSectionName.isEmpty())
        FSectionName = QStringLiteral("Convert");
    return FSectionName;
}

void TTaskSession::SaveToFile(const QString &FileName)
{
    // The name is taken over before writing, so after a failed write the session already names the
    // new file.
    FFileName = FileName;
    if (QFileInfo::exists(FileName)) {
        const QString backup = FileName + QStringLiteral(".bak");
        // Any older backup is removed first, because QFile::copy does not overwrite an existing
        // target.
        QFile::remove(backup);
        if (!QFile::copy(FileName, backup))
            TLog::Global()->Debug(QStringLiteral("TTaskSession.SaveToFile, no backup copy: ") + backup);
    }
    // Only a file that now holds the settings is offered again in the recent list.
    SaveContent(FileName);
    FRecentList.Add(FileName);
}

void TTaskSession::LoadFromFile(const QString &FileName)
{
    // Checked before LoadContent, so a missing file leaves the session untouched. FFileName
    // changes only after loading succeeds.
    if (!QFileInfo(FileName).isFile())
        throw Exception(QStringLiteral("Session file \"") + FileName + QStringLiteral("\" not found."));
    LoadContent(FileName);
    FFileName = FileName;
    FRecentList.Add(FileName);
}

bool TTaskSession::IsModified() const
{
    if (FFileName.isEmpty())
        return true;
    try {
        // Comparing with a freshly loaded copy reflects the file as it is now, including changes
        // made outside this session.
        std::unique_ptr<TTaskSession> saved = CreateSameKind();
        saved->LoadContent(FFileName);
        return !IsSame(saved.get());
    } catch (const Exception &e) {
        TLog::Global()->Debug(QStringLiteral("TTaskSession.IsModified, cannot read ") + FFileName
                              + QStringLiteral(": ") + e.message());
        return true;
    }
}

QString TTaskSession::GetCaption() const
{
    return FFileName.isEmpty() ? GetDescription() : FFileName;
}

QString TTaskSession::TemplateFileName() const
{
    return GetAppDataFolder(QStringLiteral("Quillmoor")) + QStringLiteral("recent.") + FFileExt;
}

void TTaskSession::SaveTemplate()
{
    TLogger *log = TLog::Global();
    QString fileName;
    try {
        fileName = TemplateFileName();
        // Truncate empties any earlier template before SaveContent writes it; if the file cannot
        // be opened, the method logs and returns without writing.
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Exception(file.errorString());
    } catch (const std::exception &error) {
        log->Debug(QStringLiteral("Cannot create template session file \"") + fileName + QStringLiteral("\": ")
                   + QString::fromUtf8(error.what()));
        return;
    }
    try {
        SaveContent(fileName);
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(file.errorString());
        // The written file is read back and its whole text is logged at debug level.
        log->Debug(QString::fromUtf8(file.readAll()));
    } catch (const std::exception &error) {
        log->Debug(QStringLiteral("Cannot dump session file: ") + QString::fromUtf8(error.what()));
    }
}
