// Saving a session from a wizard: the save question, the save dialog's names, the dialog's
// outcome, the close query and the "recent" template, with the window's questions answered by
// the test.
#include "FakePageController.h"
#include "SessionTestEnv.h"

#include "log/ULog.h"
#include "log/UMemoryLogAppender.h"
#include "session/UBatchFileCreator.h"
#include "session/UConvertSession.h"
#include "session/UConvertSessionFormMapper.h"
#include "session/UConvertSessionSaveLoadAgent.h"
#include "session/UConvertTypeOptions.h"
#include "session/USessionManager.h"
#include "session/options/UConvertMiscOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace {

// Each window callback is replaced by a lambda that records what the window was asked and returns
// the answer the test has set. The two fake page controllers share the calls list, so tests can
// check the order of page steps.
class SessionSaveTest : public SessionTestEnv
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first. It provides sessionFactory and Path, which the rest of the
        // fixture relies on.
        SessionTestEnv::SetUp();
        manager.UI.Confirm = [this](const QString &question) {
            questions << question;
            return answer;
        };
        // The dialog returns whatever choice holds. An empty choice stands for a cancelled dialog.
        manager.UI.ChooseFile = [this](const TSessionSaveRequest &request) {
            requests.push_back(request);
            return choice;
        };
        manager.UI.ShowError = [this](const QString &message) { errors << message; };
        // The batch dialog is always accepted. Only the session file it was given is recorded.
        batchCreator.UI.ShowDialog = [this](TLogonBatchFileCreateModel &model) {
            batchDialogs << model.SessionFile;
            return true;
        };
        // The mapper gets Source before Dest, and the expected call lists rely on that order.
        for (const char *name : {"Source", "Dest"}) {
            controllers.push_back(std::make_unique<TFakePageController>(QLatin1String(name), calls));
            mapper.AddController(controllers.back().get());
        }
    }

    std::unique_ptr<TConvertSession> NewSession(const QString &convertType)
    {
        return sessionFactory->NewSession(*TConvertTypeOptions::CreateFromConvertType(convertType));
    }

    // batch stands for the dialog's "Save && Make Batch File" button.
    static TSessionSaveChoice Chosen(const QString &file, bool batch = false) { return {file, batch}; }

    // The window's answers.
    bool answer = true;
    std::optional<TSessionSaveChoice> choice;
    // What the window was asked.
    QStringList questions;
    std::vector<TSessionSaveRequest> requests;
    QStringList errors;
    QStringList batchDialogs;

    TBatchFileCreator batchCreator;
    // batchCreator is declared before manager, so it is built first and manager's pointer is valid
    // from construction.
    TSessionManager manager{&batchCreator};
    QStringList calls;
    std::vector<std::unique_ptr<TFakePageController>> controllers;
    // The mapper holds raw pointers to the controllers. It is declared after them, so it is
    // destroyed before they are.
    TConvertSessionFormMapper mapper;
};

} // namespace

TEST_F(SessionSaveTest, OnlyAChangedSessionWorthSavingIsOffered)
{
    auto saved = NewSession(QStringLiteral("TableToTable"));
    const QString file = Path(QStringLiteral("saved.uld"));
    saved->SaveToFile(file);
    auto changed = NewSession(QStringLiteral("TableToTable"));
    changed->SaveToFile(Path(QStringLiteral("changed.uld")));
    // The options change after saving, so the session counts as changed.
    changed->GetMiscOptions()->ErrorsToAllow = 9;
    auto fresh = NewSession(QStringLiteral("TableToTable"));
    // A TableSetToTableSet session with no tables chosen is not worth saving, so the save question
    // is not asked.
    auto emptyTables = NewSession(QStringLiteral("TableSetToTableSet"));

    const struct
    {
        const char *label;
        TConvertSession *session;
        bool answer;
        QString question;  // empty: not asked
        bool result;
    } cases[] = {
        {"saved, unchanged", saved.get(), true, QString(), false},
        {"saved, changed, Yes", changed.get(), true,
         QStringLiteral("Save changed session now?\r\n") + Path(QStringLiteral("changed.uld")), true},
        {"new, No", fresh.get(), false, QStringLiteral("Save changed session now?\r\n") + fresh->GetDescription(), false},
        {"tables to tables without tables", emptyTables.get(), true, QString(), false},
    };
    for (const auto &c : cases) {
        questions.clear();
        answer = c.answer;
        EXPECT_EQ(manager.AskToSave(*c.session), c.result) << c.label;
        EXPECT_EQ(questions, c.question.isEmpty() ? QStringList() : QStringList({c.question})) << c.label;
    }
}

TEST_F(SessionSaveTest, SaveDialogStartsFromTheSessionAndItsKind)
{
    auto session = NewSession(QStringLiteral("TableToTable"));
    // choice is empty at this point, so the dialog is cancelled and SaveSessionAs returns false.
    // The request is still recorded.
    EXPECT_FALSE(manager.SaveSessionAs(*session));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].FileName, QString());
    EXPECT_EQ(requests[0].FileFilter, QStringLiteral("Import From Table Session(*.uld)|*.uld"));
    EXPECT_EQ(requests[0].DefaultExt, QStringLiteral("uld"));
    QString description = session->GetDescription();
    // The description is the session's description with each CRLF replaced by two spaces, so it
    // fits on one line.
    EXPECT_EQ(requests[0].Description,
              QStringLiteral("Save Session (") + description.replace(QStringLiteral("\r\n"), QStringLiteral("  "))
                  + QLatin1Char(')'));
    EXPECT_FALSE(requests[0].Description.contains(QLatin1Char('\n')));

    const QString file = Path(QStringLiteral("first.uld"));
    choice = Chosen(file);
    ASSERT_TRUE(manager.SaveSessionAs(*session));
    // requests[1] belongs to the call that saved. The session had no file yet when that dialog
    // opened.
    EXPECT_EQ(requests[1].FileName, QString());
    manager.SaveSessionAs(*session);
    EXPECT_EQ(requests[2].FileName, file);
    // Once the session has a file, the next dialog starts from that file, and its description
    // shows the path instead.
    EXPECT_EQ(requests[2].Description, QStringLiteral("Save Session (") + file + QLatin1Char(')'));
}

TEST_F(SessionSaveTest, AcceptedFileIsSavedRememberedAndOptionallyBatched)
{
    const struct
    {
        const char *label;
        bool accepted;
        bool batch;
    } cases[] = {{"cancelled", false, false}, {"OK", true, false}, {"Save && Make Batch File", true, true}};
    for (const auto &c : cases) {
        auto session = NewSession(QStringLiteral("QueryToTable"));
        // The file name takes the first two letters of the label: "ca.ulq", "OK.ulq" and "Sa.ulq".
        // This keeps each case's file apart.
        const QString file = Path(QLatin1String(c.label).left(2) + QStringLiteral(".ulq"));
        batchDialogs.clear();
        choice = c.accepted ? std::optional(Chosen(file, c.batch)) : std::nullopt;

        EXPECT_EQ(manager.SaveSessionAs(*session), c.accepted) << c.label;
        EXPECT_EQ(QFileInfo::exists(file), c.accepted) << c.label;
        EXPECT_EQ(session->GetFileName(), c.accepted ? file : QString()) << c.label;
        // value(0) returns an empty string for an empty list, so a cancelled case passes whether
        // or not the list has entries.
        EXPECT_EQ(session->GetRecentList().Items().value(0) == file, c.accepted) << c.label;
        EXPECT_EQ(batchDialogs, c.batch ? QStringList({file}) : QStringList()) << c.label;
        // Only a save that was accepted clears the modified state.
        EXPECT_EQ(session->IsModified(), !c.accepted) << c.label;
    }
}

TEST_F(SessionSaveTest, FailedSaveRaisesAndLeavesTheRecentListAlone)
{
    auto session = NewSession(QStringLiteral("TableToTable"));
    const QStringList before = session->GetRecentList().Items();
    const QString file = Path(QStringLiteral("no-folder/x.uld"));
    // Saving into a folder that does not exist fails. Although a batch file was requested, the
    // batch dialog must not open.
    choice = Chosen(file, true);
    EXPECT_THROW(manager.SaveSessionAs(*session), Exception);
    EXPECT_EQ(session->GetRecentList().Items(), before);
    EXPECT_TRUE(batchDialogs.isEmpty());
}

TEST_F(SessionSaveTest, EnteredNamesAreCompletedAndCreated)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString existing = Path(QStringLiteral("kept.uls"));
    WriteAll(existing, "[Load]\r\nConvertType=TableSetToTable\r\n");
    const QString missingFolder = Path(QStringLiteral("no-folder/x.uld"));

    const struct
    {
        QString entered;
        QString file;
        bool accepted;
    } cases[] = {
        {QStringLiteral("   "), QString(), false},
        {QStringLiteral(" my table "), documents + QStringLiteral("/Quillmoor/my_table.uld"), true},
        {Path(QStringLiteral("new one")), Path(QStringLiteral("new one.uld")), true},
        {existing, existing, true},
        {missingFolder, missingFolder, false},
    };
    for (const auto &c : cases) {
        const TSessionFileCheck check = TSessionSaver::CheckFileName(c.entered, QStringLiteral("uld"));
        EXPECT_EQ(check.FileName, c.file) << c.entered.toStdString();
        EXPECT_EQ(check.Accepted(), c.accepted) << c.entered.toStdString();
        // Every accepted name has a file on disk afterwards, and a rejected name has none.
        EXPECT_EQ(QFileInfo::exists(c.file), c.accepted) << c.entered.toStdString();
    }
    EXPECT_EQ(ReadAll(existing), QByteArray("[Load]\r\nConvertType=TableSetToTable\r\n"));
    // The file created for a new name is empty.
    EXPECT_EQ(ReadAll(documents + QStringLiteral("/Quillmoor/my_table.uld")), QByteArray());

    EXPECT_EQ(TSessionSaver::CheckFileName(QStringLiteral(" "), QStringLiteral("uld")).Message,
              QStringLiteral("Please choose/enter Sessoin file."));
    const QString message = TSessionSaver::CheckFileName(missingFolder, QStringLiteral("uld")).Message;
    EXPECT_TRUE(message.startsWith(QStringLiteral("Can not create Session file \"") + missingFolder + QStringLiteral("\": ")))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral(", please select another file."))) << message.toStdString();
    // The message has to be longer than its fixed wording plus the path, so some reason text sits
    // between ": " and ", please".
    EXPECT_GT(message.size(), QStringLiteral("Can not create Session file \"\": , please select another file.").size()
                                  + missingFolder.size());
}

TEST_F(SessionSaveTest, SaveButtonValidatesSavesPagesThenAsks)
{
    auto session = NewSession(QStringLiteral("TableToTable"));
    TConvertSessionSaveLoadAgent agent(mapper, manager);
    agent.SetSession(session.get());

    // Only Dest is invalid. Both pages are still expected to be validated, but no page is saved
    // and no save dialog is opened.
    controllers[1]->Valid = false;
    EXPECT_FALSE(agent.SaveSession());
    EXPECT_EQ(calls, QStringList({QStringLiteral("Source.Validate"), QStringLiteral("Dest.Validate")}));
    EXPECT_TRUE(requests.empty());

    calls.clear();
    controllers[1]->Valid = true;
    choice = Chosen(Path(QStringLiteral("button.uld")));
    EXPECT_TRUE(agent.SaveSession());
    // Once every page is valid, each page saves in mapper order, and then the chosen file becomes
    // the session's file.
    EXPECT_EQ(calls, QStringList({QStringLiteral("Source.Validate"), QStringLiteral("Dest.Validate"),
                                  QStringLiteral("Source.Save"), QStringLiteral("Dest.Save")}));
    EXPECT_EQ(session->GetFileName(), Path(QStringLiteral("button.uld")));
}

TEST_F(SessionSaveTest, CloseQueryDecisions)
{
    const struct
    {
        const char *label;
        bool changed;
        bool answer;
        bool valid;
        const char *chosen;  // null: dialog cancelled
        const char *failingStep;
        bool mayClose;
        bool dialogShown;
        bool errorShown;
    } cases[] = {
        {"unchanged", false, true, true, "c.uld", "", true, false, false},
        {"changed, No", true, false, true, "c.uld", "", true, false, false},
        {"changed, Yes, invalid page", true, true, false, "c.uld", "", false, false, false},
        {"changed, Yes, dialog cancelled", true, true, true, nullptr, "", true, true, false},
        {"changed, Yes, saved", true, true, true, "c.uld", "", true, true, false},
        {"changed, Yes, save fails", true, true, true, "no-folder/c.uld", "", false, true, true},
        {"pages cannot be read", true, true, true, "c.uld", "Save", true, false, false},
    };
    for (const auto &c : cases) {
        auto session = NewSession(QStringLiteral("TableToTable"));
        // The session is saved to open.uld first, so "unchanged" means a saved session with no
        // later change.
        session->SaveToFile(Path(QStringLiteral("open.uld")));
        if (c.changed)
            session->GetMiscOptions()->ErrorsToAllow = 11;
        TConvertSessionSaveLoadAgent agent(mapper, manager);
        agent.SetSession(session.get());
        answer = c.answer;
        controllers[0]->Valid = c.valid;
        // Fails names the step at which the fake Source controller fails. "Save" stands for pages
        // that cannot be read.
        controllers[0]->Fails = QLatin1String(c.failingStep);
        choice = c.chosen != nullptr ? std::optional(Chosen(Path(QLatin1String(c.chosen)))) : std::nullopt;
        requests.clear();
        errors.clear();
        // c.uld is removed before each case, so its existence afterwards reflects only this case.
        QFile::remove(Path(QStringLiteral("c.uld")));

        EXPECT_EQ(agent.CanClose(), c.mayClose) << c.label;
        EXPECT_EQ(!requests.empty(), c.dialogShown) << c.label;
        EXPECT_EQ(!errors.isEmpty(), c.errorShown) << c.label;
        // A file is expected only when the dialog was shown, a file was chosen and closing was
        // allowed. A failed save blocks closing.
        const bool saved = c.dialogShown && c.mayClose && c.chosen != nullptr;
        EXPECT_EQ(QFileInfo::exists(Path(QStringLiteral("c.uld"))), saved) << c.label;
    }
}

TEST_F(SessionSaveTest, LoadShowsTheLoadedSessionOnEveryPage)
{
    auto saved = NewSession(QStringLiteral("TableToTable"));
    saved->GetMiscOptions()->ErrorsToAllow = 4;
    const QString file = Path(QStringLiteral("load.uld"));
    saved->SaveToFile(file);

    auto session = NewSession(QStringLiteral("TableToTable"));
    TConvertSessionSaveLoadAgent agent(mapper, manager);
    agent.SetSession(session.get());
    // Loading copies the file's values into the session and then calls Load on each page in mapper
    // order.
    agent.LoadSession(file);
    EXPECT_EQ(session->GetMiscOptions()->ErrorsToAllow, 4);
    EXPECT_EQ(calls, QStringList({QStringLiteral("Source.Load"), QStringLiteral("Dest.Load")}));

    calls.clear();
    const QByteArray before = ReadAll(file);
    // A missing file throws before any page is touched. The other session file stays byte for byte
    // the same.
    EXPECT_THROW(agent.LoadSession(Path(QStringLiteral("missing.uld"))), Exception);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(ReadAll(file), before);
}

TEST_F(SessionSaveTest, RecentTemplateHoldsTheSettingsOnly)
{
    TMemoryLogAppender log;
    TLog::Global()->AddAppender(&log);
    auto session = NewSession(QStringLiteral("TableToTable"));
    session->GetMiscOptions()->ErrorsToAllow = 6;
    // The template path is the app data folder returned by GetAppDataFolder followed by
    // "recent.uld". The test expects TemplateFileName to return exactly this path.
    const QString templateFile = GetAppDataFolder(QStringLiteral("Quillmoor")) + QStringLiteral("recent.uld");
    EXPECT_EQ(session->TemplateFileName(), templateFile);
    // Stale content is written first, so the test can show that SaveTemplate overwrites the whole
    // file.
    WriteAll(templateFile, "[Old]\r\nStale=1\r\n");
    const QStringList recentBefore = session->GetRecentList().Items();

    session->SaveTemplate();
    const QString content = Path(QStringLiteral("content.uld"));
    session->SaveContent(content);
    // The template has to hold the same bytes as SaveContent writes. Together with the next checks
    // this shows it carries the settings only: no backup file, no file name on the session and no
    // change to the recent list.
    EXPECT_EQ(ReadAll(templateFile), ReadAll(content));
    // Each template save also logs the saved content at debug level.
    EXPECT_TRUE(log.GetText().contains(QStringLiteral("[debug]\t") + QString::fromUtf8(ReadAll(content))));
    EXPECT_FALSE(QFileInfo::exists(templateFile + QStringLiteral(".bak")));
    EXPECT_EQ(session->GetFileName(), QString());
    EXPECT_EQ(session->GetRecentList().Items(), recentBefore);

    // Neither failure stops the caller: settings that cannot be written...
    session->GetMiscOptions()->LogFile = QStringLiteral("two\nlines.log");
    // A log file name containing a line break makes the dump fail. SaveTemplate only logs this and
    // returns normally.
    session->SaveTemplate();
    EXPECT_TRUE(log.GetText().contains(QStringLiteral("[debug]\tCannot dump session file: ")));
    // ...and a template file that cannot be created (a folder holds its name).
    QFile::remove(templateFile);
    // A folder is created with the template's exact name, so the file cannot be created there.
    ASSERT_TRUE(QDir().mkpath(templateFile));
    session->SaveTemplate();
    EXPECT_TRUE(log.GetText().contains(QStringLiteral("[debug]\tCannot create template session file \"") + templateFile
                                       + QStringLiteral("\": ")));
    // The folder standing in the template's place is removed, so it does not affect later runs.
    QDir(templateFile).removeRecursively();
    // The appender is removed before the local log object goes out of scope, so the global log
    // never keeps a pointer to it.
    TLog::Global()->RemoveAppender(&log);
}
