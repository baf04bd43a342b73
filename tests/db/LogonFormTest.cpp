// The logon pages' logic on real SQLite and Access files, with the window's part recorded.
#include "DbSidesTest.h"

#include "app/UDBConvertApp.h"
#include "db/UDBDictionary.h"
#include "db/UDBLogon.h"
#include "db/UDBLogonOption.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UAccessDBLogonOption.h"
#include "db/access/UAccessLogonForm.h"
#include "db/sqlite/USqliteDBLogonOption.h"
#include "db/sqlite/USqliteLogonForm.h"
#include "log/ULog.h"
#include "log/ULogger.h"
#include "log/UMemoryLogAppender.h"
#include "platform/dbc/Connection.h"
#include "platform/dbc/Query.h"
#include "platform/dbc/sqlite/SqlCipherLibrary.h"
#include "util/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the action and returns the message of the Exception it throws, or "<no exception>" when
// nothing is thrown. Exceptions of other types are not caught.
QString MessageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &e) {
        return e.message();
    }
    return QStringLiteral("<no exception>");
}

// What the page showed and asked, in order.
struct TWindowRecord
{
    // Statuses and Colours are filled together, one entry per ShowStatus call, so the same index
    // pairs a text with its colour.
    QStringList Statuses;
    QList<TLogonStatusColour> Colours;
    QStringList Messages;
    QStringList Focused;
    QList<bool> Busy;
    QList<TNewFileDialog> Dialogs;
    // The answer every ChooseNewFile call returns. An empty answer acts as a cancelled dialog.
    QString NewFileAnswer;

    // Each callback captures this, so the record must outlive the page. Tests reset it with record
    // = TWindowRecord(), which keeps the same object, so callbacks handed out earlier still reach
    // it.
    TDBLogonFormEvents Events()
    {
        TDBLogonFormEvents events;
        events.ShowStatus = [this](const QString &text, TLogonStatusColour colour) {
            Statuses.append(text);
            Colours.append(colour);
        };
        events.ShowMessage = [this](const QString &message) { Messages.append(message); };
        events.FocusControl = [this](const QString &name) { Focused.append(name); };
        events.SetBusy = [this](bool busy) { Busy.append(busy); };
        events.ChooseNewFile = [this](const TNewFileDialog &dialog) {
            Dialogs.append(dialog);
            return NewFileAnswer;
        };
        return events;
    }
};

// Both sides of the program (a SQLite source and an Access target) published as the running
// application publishes them, with empty recent-logon lists.
class LogonFormTest : public DbSidesTest
{
protected:
    // The page of the side factory, wired as its logon object wires it.
    template <class TPage> std::unique_ptr<TPage> PageOf(TDBObjectFactory &factory)
    {
        // The events are set before anything else, so every status the page shows while it is set
        // up is recorded. After SetLogonOption the page's Fields come from the side's recent
        // logons, as RecentLogonFillsThePage shows.
        auto page = std::make_unique<TPage>();
        page->SetEvents(record.Events());
        page->SetSSHConnection(factory.GetLogon()->GetSSHConnection());
        page->SetLogonOption(factory.GetLogon()->GetLogonOption());
        page->SetConnection(factory.GetConnection());
        return page;
    }

    // A SQLite target side instead of the Access one.
    TDBObjectFactory &SqliteTarget()
    {
        // The new SQLite factory replaces the Access target and is published as
        // DestDBObjectFactory, so pages built on it act as the target side.
        target = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
        DestDBObjectFactory = target.get();
        return *target;
    }

    // A plain SQLite file holding table t with its name as the one row.
    QString PlainSqliteFile(const QString &name)
    {
        // The file is created with ForceCreateDatabase, and its one row holds the file name, so a
        // query shows which file is open.
        const QString file = dir.filePath(name);
        dbc::Connection c(QStringLiteral("SQLite"));
        c.setDatabase(file);
        c.specificOptions().setValue(QStringLiteral("ForceCreateDatabase"), QStringLiteral("True"));
        c.connect();
        Run(c, QStringLiteral("create table t (a text)"));
        Run(c, QStringLiteral("insert into t values ('") + name + QStringLiteral("')"));
        return file;
    }

    // Executes a statement that returns no rows.
    static void Run(dbc::Connection &connection, const QString &sql)
    {
        dbc::Query query(&connection);
        query.setSql(sql);
        query.execute();
    }

    // Returns the first column of the first row as a string.
    static QString FirstValue(dbc::Connection &connection, const QString &sql)
    {
        dbc::Query query(&connection);
        query.setSql(sql);
        query.open();
        return query.field(0).asString();
    }

    TWindowRecord record;
};

} // namespace

// With an empty file name the page only shows a message and focuses the file control. It shows no
// status, and the connection's database stays "kept". The password set here does not change that
// outcome.
TEST_F(LogonFormTest, EmptyFileNameIsRefusedBeforeAnythingIsTouched)
{
    struct Case
    {
        std::function<std::unique_ptr<TDBLogonForm>()> page;
        QString message;
        QString control;
    };
    const Case cases[] = {
        {[&] { return PageOf<TSqliteLogonForm>(*source); }, "Please input Sqlite file name.", "edtSqliteFile"},
        {[&] { return PageOf<TAccessLogonForm>(*target); }, "Please input Access file name.", "edtAccessFile"},
    };
    for (const Case &c : cases) {
        record = TWindowRecord();
        const std::unique_ptr<TDBLogonForm> page = c.page();
        page->Fields.FileName.clear();
        page->Fields.Password = QStringLiteral("secret");
        page->GetConnection()->setDatabase(QStringLiteral("kept"));
        EXPECT_FALSE(page->Connect());
        EXPECT_EQ(record.Messages, QStringList{c.message});
        EXPECT_EQ(record.Focused, QStringList{c.control});
        EXPECT_TRUE(record.Statuses.isEmpty()) << record.Statuses.join('|').toStdString();
        EXPECT_EQ(page->GetConnection()->database(), QStringLiteral("kept"));
    }
}

// In both modes the statuses are the idle text, "Connecting ..." and then the success text. In
// config mode the idle text is empty and success reads "Successful!". The busy flag is set and
// then cleared. After two connects the recent list holds the file once, and the last server of
// "Source" is that file.
TEST_F(LogonFormTest, ConnectShowsEachStepAndRemembersTheLogon)
{
    const QString file = PlainSqliteFile(QStringLiteral("plain.db"));
    TMemoryLogAppender log;
    TLog::Global()->AddAppender(&log);
    for (const TFormUseMode mode : {fumMultiLogon, fumConfig}) {
        record = TWindowRecord();
        const auto page = PageOf<TSqliteLogonForm>(*source);
        page->SetFormUseMode(mode);
        // The password is a single blank.
        page->Fields = {file, QString(), QStringLiteral(" "), false, false};
        ASSERT_TRUE(page->Connect());
        const QString done = mode == fumConfig ? "Successful!" : "Connected.";
        const QString idle = mode == fumConfig ? "" : "Not Connected.";
        EXPECT_EQ(record.Statuses, (QStringList{idle, "Connecting ...", done}));
        EXPECT_EQ(record.Colours, (QList<TLogonStatusColour>{TLogonStatusColour::WindowText,
                                                             TLogonStatusColour::WindowText,
                                                             TLogonStatusColour::Green}));
        EXPECT_EQ(record.Busy, (QList<bool>{true, false}));
        EXPECT_EQ(FirstValue(*source->GetConnection(), "select a from t"), "plain.db");
        // A blank password opens the file unencrypted.
        EXPECT_EQ(source->GetConnection()->specificOptions().value("EncryptionAlgorithm"), "leDefault");
        EXPECT_EQ(source->GetConnection()->specificOptions().value("EncryptionKey"), "");
        EXPECT_EQ(source->GetConnection()->specificOptions().value("UseUnicode"), "False");
        source->GetConnection()->disconnect();
    }
    TLog::Global()->RemoveAppender(&log);
    const TDBLogonOption &option = *source->GetLogon()->GetLogonOption();
    EXPECT_EQ(option.ListRecentLogons(), QStringList{file});
    EXPECT_EQ(option.ReadLastServer(QStringLiteral("Source")), file);
    EXPECT_TRUE(log.GetText().contains(QStringLiteral("DBType: Sqlite, UseSSH: 0, UseUnicode: False")))
        << log.GetText().toStdString();
}

// The second connect on the same page closes the first file and opens the second, so the query
// reads "two.db".
TEST_F(LogonFormTest, NewLogonReplacesTheOpenOne)
{
    const auto page = PageOf<TSqliteLogonForm>(*source);
    for (const QString name : {"one.db", "two.db"}) {
        page->Fields.FileName = PlainSqliteFile(name);
        ASSERT_TRUE(page->Connect());
        EXPECT_EQ(FirstValue(*source->GetConnection(), "select a from t"), name);
    }
}

// The source SQLite page gets a missing file and the Access page a file of junk bytes. The message
// from Connect must be exactly the provider's own message from a direct connect, followed by the
// kind's hint. The status turns red, the busy flag is set and cleared, and nothing is added to the
// recent list.
TEST_F(LogonFormTest, FailedConnectAddsTheKindsHint)
{
    QFile junk(dir.filePath(QStringLiteral("junk.mdb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'j'));
    junk.close();
    const QString missingSqlite = dir.filePath(QStringLiteral("missing.db"));
    struct Case
    {
        std::function<std::unique_ptr<TDBLogonForm>()> page;
        QString file;
        QString hint;
    };
    const Case cases[] = {
        {[&] { return PageOf<TSqliteLogonForm>(*source); }, missingSqlite,
         "  Sqlite file: " + missingSqlite},
        {[&] { return PageOf<TAccessLogonForm>(*target); }, junk.fileName(),
         "  Please close Access file \"" + junk.fileName() + "\" if it opened in other program."},
    };
    for (const Case &c : cases) {
        record = TWindowRecord();
        const std::unique_ptr<TDBLogonForm> page = c.page();
        page->Fields.FileName = c.file;
        // The hint depends on the kind: SQLite names the file, and Access asks for the file to be
        // closed in other programs.
        EXPECT_EQ(page->GetConnectHint(), c.hint);
        QString providerMessage;
        try {
            page->GetConnection()->setDatabase(c.file);
            page->GetConnection()->connect();
        } catch (const Exception &e) {
            providerMessage = e.message();
        }
        ASSERT_FALSE(providerMessage.isEmpty());
        EXPECT_EQ(MessageOf([&] { page->Connect(); }), providerMessage + c.hint);
        EXPECT_EQ(record.Statuses.last(), QStringLiteral("Cannot Connect."));
        EXPECT_EQ(record.Colours.last(), TLogonStatusColour::Red);
        EXPECT_EQ(record.Busy, (QList<bool>{true, false}));
        EXPECT_TRUE(page->GetLogonOption()->ListRecentLogons().isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(missingSqlite)) << "no file is created for the source side";
}

// On the target side the page shows the New button and creates a missing SQLite file empty. With
// no password typed, the EncryptionKey left on the connection does not stop the new file from
// opening and taking a table. ForceCreateDatabase is cleared again afterwards.
TEST_F(LogonFormTest, MissingSqliteFileOnTheTargetIsCreatedEmpty)
{
    TDBObjectFactory &sqliteTarget = SqliteTarget();
    const QString file = dir.filePath(QStringLiteral("new.db"));
    const auto page = PageOf<TSqliteLogonForm>(sqliteTarget);
    EXPECT_TRUE(page->GetLook().NewVisible);
    sqliteTarget.GetConnection()->specificOptions().setValue("EncryptionKey", "left from before");
    page->Fields.FileName = file;
    ASSERT_TRUE(page->Connect());
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(sqliteTarget.GetDictionary()->GetTables(QString()).isEmpty());
    Run(*sqliteTarget.GetConnection(), QStringLiteral("create table made (a)"));
    EXPECT_EQ(sqliteTarget.GetDictionary()->GetTables(QString()), QStringList{"made"});
    EXPECT_EQ(sqliteTarget.GetConnection()->specificOptions().value("ForceCreateDatabase"), "")
        << "later logons on the side still fail on a missing file";
    EXPECT_EQ(record.Statuses.last(), QStringLiteral("Connected."));
}

// Each missing Access file is created with the page's user and password. Only the .mdb case has a
// password, and reconnecting with a wrong one must fail with "Not a valid password.".
TEST_F(LogonFormTest, MissingAccessFileIsCreatedWithThePagesCredentials)
{
    struct Case
    {
        QString name;
        QString password;
    };
    // The engine protects only Jet 4 files with a database password.
    const Case cases[] = {{"plain.mdb", ""}, {"plain.accdb", ""}, {"locked.mdb", "it's secret"}};
    for (const Case &c : cases) {
        const QString file = dir.filePath(c.name);
        const auto page = PageOf<TAccessLogonForm>(*target);
        page->Fields = {file, QStringLiteral("Admin"), c.password, false, true};
        ASSERT_TRUE(page->Connect()) << c.name.toStdString();
        EXPECT_TRUE(target->GetDictionary()->GetTables(QString()).isEmpty());
        Run(*target->GetConnection(), QStringLiteral("create table made (a long)"));
        EXPECT_EQ(target->GetDictionary()->GetTables(QString()), QStringList{"made"});
        target->GetConnection()->disconnect();
        if (!c.password.isEmpty()) {
            target->GetConnection()->setPassword(QStringLiteral("wrong"));
            EXPECT_EQ(MessageOf([&] { target->GetConnection()->connect(); }), "Not a valid password.");
        }
    }
}

// A file in a folder that does not exist fails before any connect is tried. The message names the
// folder and adds the Access hint, and the folder is not created.
TEST_F(LogonFormTest, MissingAccessFolderIsNamedBeforeAnyAttempt)
{
    const QString folder = dir.filePath(QStringLiteral("absent"));
    const QString file = folder + QStringLiteral("/new.mdb");
    const auto page = PageOf<TAccessLogonForm>(*target);
    page->Fields.FileName = file;
    EXPECT_EQ(MessageOf([&] { page->Connect(); }),
              "Directory \"" + folder + "\" not exists.  Please close Access file \"" + file
                  + "\" if it opened in other program.");
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(record.Statuses.last(), QStringLiteral("Cannot Connect."));
}

// Two logons are stored under their file names. Only the second one has a saved password, and both
// have UseUnicode "False".
TEST_F(LogonFormTest, RecentLogonFillsThePage)
{
    const QString first = PlainSqliteFile(QStringLiteral("first.db"));
    const QString second = PlainSqliteFile(QStringLiteral("second.db"));
    TSqliteDBLogonOption stored;
    for (const QString &file : {first, second}) {
        stored.Database = file;
        stored.Password = file == second ? QStringLiteral("pw") : QString();
        stored.SavePassword = file == second;
        stored.UseUnicode = QStringLiteral("False");
        stored.SaveToRegistry(file);
    }
    struct Case
    {
        QString last;
        QString selected;
    };
    // The side's last logon is selected; a last logon no longer listed falls back to the first.
    const QStringList listed = stored.ListRecentLogons();
    // WriteLastServer picks the logon that is selected. "gone.db" is not in the list, so the first
    // listed entry is selected instead.
    const Case cases[] = {{second, second}, {first, first}, {"gone.db", listed.first()}};
    for (const Case &c : cases) {
        stored.WriteLastServer(c.last, QStringLiteral("Source"));
        const auto page = PageOf<TSqliteLogonForm>(*source);
        // The page lists every stored logon and fills its fields from the selected one, including
        // the password and SavePassword. The source side shows no New button.
        EXPECT_EQ(page->GetLook().RecentDatabases, listed);
        EXPECT_EQ(page->GetLook().RecentDatabases.at(page->GetLook().RecentIndex), c.selected);
        EXPECT_EQ(page->Fields.FileName, c.selected);
        EXPECT_EQ(page->Fields.Password, c.selected == second ? "pw" : "");
        EXPECT_EQ(page->Fields.SavePassword, c.selected == second);
        EXPECT_FALSE(page->Fields.UseUnicode);
        EXPECT_FALSE(page->GetLook().NewVisible) << "no new file on the source side";
    }
}

// Config mode shows "Test Connection" with 16 extra width and an empty status. Single logon sets
// the window caption. Switch logon hides the connect, help and status controls. Each mode change
// shows exactly one status.
TEST_F(LogonFormTest, UseModeSetsTheLook)
{
    struct Case
    {
        TFormUseMode mode;
        QString caption;
        QString connect;
        int extraWidth;
        bool controlsVisible;
        QString status;
    };
    const Case cases[] = {
        {fumConfig, "", "Test Connection", 16, true, ""},
        {fumSingleLogon, "Logon - Quillmoor", "Connect", 0, true, "Not Connected."},
        {fumMultiLogon, "", "Connect", 0, true, "Not Connected."},
        {fumSwitchLogon, "", "Connect", 0, false, "Not Connected."},
    };
    for (const Case &c : cases) {
        record = TWindowRecord();
        const auto page = PageOf<TAccessLogonForm>(*target);
        page->SetFormUseMode(c.mode);
        const TDBLogonLook &look = page->GetLook();
        EXPECT_EQ(look.FormCaption, c.caption);
        EXPECT_EQ(look.ConnectCaption, c.connect);
        EXPECT_EQ(look.ConnectExtraWidth, c.extraWidth);
        EXPECT_EQ(look.ConnectVisible, c.controlsVisible);
        EXPECT_EQ(look.HelpVisible, c.controlsVisible);
        EXPECT_EQ(look.StatusVisible, c.controlsVisible);
        EXPECT_EQ(record.Statuses, QStringList{c.status});
    }
}

TEST_F(LogonFormTest, NewButtonCreatesASqliteFileAtOnceAndOnlyNamesAnAccessFile)
{
    const auto access = PageOf<TAccessLogonForm>(*target);
    EXPECT_TRUE(access->GetLook().NewVisible);
    // With an empty answer the Access dialog acts as cancelled and the file name stays empty. A
    // real answer only fills in the name, and no file is made.
    record.NewFileAnswer.clear();
    access->NewDatabase();
    EXPECT_TRUE(access->Fields.FileName.isEmpty()) << "a cancelled dialog changes nothing";
    record.NewFileAnswer = dir.filePath(QStringLiteral("later.accdb"));
    access->NewDatabase();
    EXPECT_EQ(access->Fields.FileName, record.NewFileAnswer);
    EXPECT_FALSE(QFileInfo::exists(record.NewFileAnswer));

    // On a SQLite target the New button creates the file at once, but it does not connect the
    // target.
    const auto sqlite = PageOf<TSqliteLogonForm>(SqliteTarget());
    record.NewFileAnswer = dir.filePath(QStringLiteral("now.db"));
    sqlite->NewDatabase();
    EXPECT_EQ(sqlite->Fields.FileName, record.NewFileAnswer);
    EXPECT_TRUE(QFileInfo::exists(record.NewFileAnswer));
    EXPECT_FALSE(target->GetConnection()->connected());

    // Two Access dialogs and one SQLite dialog were shown, so index 2 is the SQLite one.
    ASSERT_EQ(record.Dialogs.size(), 3);
    EXPECT_EQ(record.Dialogs.at(0).Title, "New Access File");
    EXPECT_EQ(record.Dialogs.at(0).DefaultExt, "mdb");
    EXPECT_EQ(record.Dialogs.at(0).Filter, "Access files (*.mdb;*.accdb)|*.mdb;*.accdb");
    EXPECT_EQ(record.Dialogs.at(2).Title, "New SQLite File");
    EXPECT_EQ(record.Dialogs.at(2).DefaultExt, "db");
    EXPECT_EQ(record.Dialogs.at(2).Filter, "SQLite DB Files (*.db,*.db3,*.sqlite)|*.db;*.db3;*.sqlite");
}

// Files encrypted with each cipher, opened through the page with the typed password.
class SqliteLogonEncryptionTest : public LogonFormTest
{
protected:
    // The tests are skipped when the SQLCipher library cannot be loaded, and this is checked
    // before the base fixture is set up.
    void SetUp() override
    {
        try {
            dbc::SqlCipherLibrary::instance();
        } catch (const Exception &e) {
            GTEST_SKIP() << "no SQLCipher: " << e.message().toStdString();
        }
        LogonFormTest::SetUp();
    }

    // The file is encrypted with the given algorithm and Key, and its one row holds the
    // algorithm's name.
    QString EncryptedFile(const QString &algorithm)
    {
        const QString file = dir.filePath(algorithm + QStringLiteral(".db"));
        dbc::Connection c(QStringLiteral("SQLite"));
        c.setDatabase(file);
        c.specificOptions().setValue(QStringLiteral("ForceCreateDatabase"), QStringLiteral("True"));
        c.specificOptions().setValue(QStringLiteral("EncryptionAlgorithm"), algorithm);
        c.specificOptions().setValue(QStringLiteral("EncryptionKey"), Key);
        c.connect();
        Run(c, QStringLiteral("create table t (a text)"));
        Run(c, QStringLiteral("insert into t values ('") + algorithm + QStringLiteral("')"));
        return file;
    }

    // The key has blanks at both ends, an apostrophe and a non-ASCII letter, so it must pass
    // through exactly as typed. The log check searches for its trimmed form.
    const QString Key = QStringLiteral(" pa's wörd ");
};

// The page tries the ciphers in a fixed order, so the file with cipher i opens after i failed
// attempts. Each failed attempt names its cipher in quotes. For example, leAES128 at index 2
// leaves two errors, for leTripleDES and leBlowfish. The connection keeps the cipher that worked
// and the key as typed, and no message is shown.
TEST_F(SqliteLogonEncryptionTest, EachCipherOpensAfterTheOnesBeforeItFailed)
{
    const QStringList &order = TSqliteLogonForm::EncryptionAlgorithms;
    ASSERT_EQ(order, (QStringList{"leTripleDES", "leBlowfish", "leAES128", "leAES192", "leAES256",
                                  "leCast128", "leRC4"}));
    TMemoryLogAppender log;
    TLog::Global()->AddAppender(&log);
    for (int i = 0; i < order.size(); ++i) {
        record = TWindowRecord();
        const QString &algorithm = order.at(i);
        const auto page = PageOf<TSqliteLogonForm>(*source);
        page->Fields.FileName = EncryptedFile(algorithm);
        page->Fields.Password = Key;
        ASSERT_TRUE(page->Connect()) << algorithm.toStdString();
        dbc::Connection &connection = *source->GetConnection();
        EXPECT_EQ(FirstValue(connection, "select a from t"), algorithm);
        EXPECT_EQ(connection.specificOptions().value("EncryptionAlgorithm"), algorithm);
        EXPECT_EQ(connection.specificOptions().value("EncryptionKey"), Key) << "the password as typed";
        EXPECT_EQ(page->GetAttemptErrors().size(), i);
        for (int failed = 0; failed < i; ++failed)
            EXPECT_TRUE(page->GetAttemptErrors().at(failed).contains('"' + order.at(failed) + '"'))
                << page->GetAttemptErrors().at(failed).toStdString();
        EXPECT_TRUE(record.Messages.isEmpty());
        EXPECT_EQ(record.Statuses.last(), QStringLiteral("Connected."));
    }
    TLog::Global()->RemoveAppender(&log);
    EXPECT_FALSE(log.GetText().contains(Key.trimmed())) << "the password is never logged";
}

// With a wrong password all seven attempts fail, and the last one is leRC4. The message says
// plainly that the password or the cipher cannot be used and ends with the SQLite hint. It never
// contains the guessed password, and the connection stays down.
TEST_F(SqliteLogonEncryptionTest, WrongPasswordSaysSoPlainly)
{
    const QString file = EncryptedFile(QStringLiteral("leBlowfish"));
    const auto page = PageOf<TSqliteLogonForm>(*source);
    page->Fields.FileName = file;
    page->Fields.Password = QStringLiteral("Xq9-guess");
    const QString message = MessageOf([&] { page->Connect(); });
    ASSERT_EQ(page->GetAttemptErrors().size(), 7);
    EXPECT_TRUE(page->GetAttemptErrors().last().contains(QStringLiteral("\"leRC4\"")));
    EXPECT_TRUE(message.startsWith("Can not open the encrypted SQLite database " + file + " with the password given"))
        << message.toStdString();
    EXPECT_TRUE(message.contains("either the password is wrong, or the file is encrypted in a way this machine's SQLCipher "
                                 "cannot read"))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith("  Sqlite file: " + file)) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Xq9-guess")));
    EXPECT_FALSE(source->GetConnection()->connected());
    EXPECT_EQ(record.Statuses.last(), QStringLiteral("Cannot Connect."));
}

// A new target file made with a password is encrypted, so its first bytes are not the plain SQLite
// header "SQLite format 3". The same page with the same password opens the file again and sees the
// table.
TEST_F(SqliteLogonEncryptionTest, NewTargetFileWithAPasswordIsEncrypted)
{
    TDBObjectFactory &sqliteTarget = SqliteTarget();
    const QString file = dir.filePath(QStringLiteral("new-secret.db"));
    const auto page = PageOf<TSqliteLogonForm>(sqliteTarget);
    page->Fields.FileName = file;
    page->Fields.Password = Key;
    ASSERT_TRUE(page->Connect());
    Run(*sqliteTarget.GetConnection(), QStringLiteral("create table made (a)"));
    sqliteTarget.GetConnection()->disconnect();
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_FALSE(stored.readAll().startsWith("SQLite format 3"));
    ASSERT_TRUE(page->Connect()) << "the same password opens it again";
    EXPECT_EQ(sqliteTarget.GetDictionary()->GetTables(QString()), QStringList{"made"});
}
