// A session that lives in a file and is remembered in its kind's recent-file list.
#pragma once

#include "app/URecentFileList.h"
#include "session/USessionFileSetting.h"
#include "util/UObject.h"

#include <QString>

#include <memory>

class TTaskSession : public TObject
{
public:
    // Saves to FileName: an existing file is first copied to FileName + ".bak" (a failed copy
    // is ignored), then the settings are written and the file is remembered in the recent list.
    // A failed write raises and leaves the recent list as it was.
    virtual void SaveToFile(const QString &FileName);
    // Loads FileName. A file that does not exist raises and leaves the session as it was.
    virtual void LoadFromFile(const QString &FileName);
    virtual bool IsSame(const TTaskSession *Other) const = 0;
    // Writes the settings only: no backup copy, no recent list.
    virtual void SaveContent(const QString &FileName) = 0;
    // True when there is nothing worth saving.
    virtual bool IsEmpty() const = 0;
    // A new, empty session of the same kind.
    virtual std::unique_ptr<TTaskSession> CreateSameKind() const = 0;
    virtual QString GetDescription() const = 0;

    // Remembers the kind's file settings and points the recent list at its registry key.
    void SetSessionFileSetting(const TSessionFileSetting &Setting);
    // True for a session without a file, or whose file now holds other settings (or cannot be
    // read any more).
    bool IsModified() const;
    // The file name, or the description of a session without a file.
    QString GetCaption() const;

    // The "recent" template of a run started from the window: the settings (SaveContent, no
    // backup, no recent list) in TemplateFileName, created empty first, then the file's text to
    // the Global log at level debug. Failures are only logged: the run goes on without its
    // template.
    void SaveTemplate();
    // "recent." + the kind's extension in the application data folder (created when missing).
    QString TemplateFileName() const;

    const QString &GetFileName() const { return FFileName; }
    const QString &GetFileFilter() const { return FFileFilter; }
    const QString &GetFileExt() const { return FFileExt; }
    const QString &GetSectionName() const { return FSectionName; }
    const TRecentFileList &GetRecentList() const { return FRecentList; }

    // The key path under which the recent lists of session kinds are kept.
    static QString RecentListRoot();

protected:
    // Reads the settings of FileName; the file is known to exist.
    virtual void LoadContent(const QString &FileName) = 0;
    // The section of the settings: the kind's, or "Convert" when the kind names none.
    QString EnsureSectionName();

    TRecentFileList FRecentList;
    QString FFileFilter;
    QString FFileExt;
    QString FSectionName;
    QString FFileName;
};
