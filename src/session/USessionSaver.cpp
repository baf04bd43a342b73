/*
 * Holds the save decisions for one session. AskToSave combines ShouldAskToSave with a Yes/No
 * question. ShowSaveDialog builds the request from the session, lets the bound ChooseFile callback
 * pick a file, saves into it and remembers whether a batch file was asked for. The static helpers
 * complete and check entered names and format the description, so the dialog can use them without
 * a saver.
 */
#include "session/USessionSaver.h"

#include "session/URequiredCallback.h"
#include "session/UTaskSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

TSessionSaver::TSessionSaver(TTaskSession &Session, const TSessionSaveUI &UI)
    : FSession(Session), FUI(UI)
{
}

bool TSessionSaver::AskToSave()
{
    // Short-circuits: an empty or unchanged session is never asked about.
    return ShouldAskToSave(FSession) && ConfirmSave();
}

bool TSessionSaver::ConfirmSave()
{
    const auto &confirm = RequiredCallback(FUI.Confirm, QStringLiteral("TSessionSaver.Confirm"));
    return confirm(QStringLiteral("Save changed session now?\r\n") + FSession.GetCaption());
}

bool TSessionSaver::ShowSaveDialog()
{
    const TSessionSaveRequest request{FSession.GetFileName(), FSession.GetFileFilter(), FSession.GetFileExt(),
                                      DescriptionCaption(FSession)};
    const auto &chooseFile = RequiredCallback(FUI.ChooseFile, QStringLiteral("TSessionSaver.ChooseFile"));
    const std::optional<TSessionSaveChoice> choice = chooseFile(request);
    if (!choice)
        return false;
    // If SaveToFile raises, FMakeBatchFile is not updated, so the flag keeps its earlier value.
    FSession.SaveToFile(choice->FileName);
    FMakeBatchFile = choice->MakeBatchFile;
    return true;
}

bool TSessionSaver::ShouldAskToSave(const TTaskSession &Session)
{
    return !Session.IsEmpty() && Session.IsModified();
}

QString TSessionSaver::CompleteFileName(const QString &Entered, const QString &DefaultExt)
{
    QString name = Entered.trimmed();
    if (name.isEmpty())
        return QString();
    // Only a name without any separator counts as bare: "my job" becomes
    // "<Documents>/Quillmoor/my_job" before the extension check. A name with a path keeps its
    // spaces.
    if (!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               + QStringLiteral("/Quillmoor");
        QDir().mkpath(folder);
        name = folder + QLatin1Char('/') + name.replace(QLatin1Char(' '), QLatin1Char('_'));
    }
    // With DefaultExt "ses", "notes" becomes "notes.ses" and "a.txt" stays as it is. "v1.2" has
    // the suffix "2" and so gets no extension.
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + DefaultExt;
    return name;
}

TSessionFileCheck TSessionSaver::CheckFileName(const QString &Entered, const QString &DefaultExt)
{
    TSessionFileCheck check;
    check.FileName = CompleteFileName(Entered, DefaultExt);
    if (check.FileName.isEmpty()) {
        check.Message = QStringLiteral("Please choose/enter Sessoin file.");
        return check;
    }
    // An existing file is accepted untouched; its content is replaced only by the later save.
    if (QFileInfo::exists(check.FileName))
        return check;
    // NewOnly: a file that appears meanwhile is never truncated.
    QFile file(check.FileName);
    // Creating the file shows that the place is writable now; the empty file stays and the later
    // save fills it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        check.Message = QStringLiteral("Can not create Session file \"") + check.FileName + QStringLiteral("\": ")
                        + file.errorString() + QStringLiteral(", please select another file.");
    return check;
}

QString TSessionSaver::DescriptionCaption(const TTaskSession &Session)
{
    QString caption = Session.GetCaption();
    // Only "\r\n" pairs are replaced; a lone "\n" is kept.
    caption.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
    return QStringLiteral("Save Session (") + caption + QLatin1Char(')');
}
