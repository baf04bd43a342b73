/*
 * Sets up the shared state for the database UI tests. SetUp registers both sides' database
 * classes, removes one settings group, builds a factory for each side and publishes both through
 * global pointers, which TearDown clears again. Sample databases are written into the fixture's
 * temporary directory directly through the SQLite C library, and RunSqlite turns any failure into
 * a fatal assertion. ConnectSource then points the source factory's connection at such a file. The
 * file also defines its own dialog-answering and accessible-name helpers.
 */
#include "DbUiFixture.h"

#include "TestPaths.h"

#include "db/UDBLogon.h"
#include "db/access/UAccessDBClassInit.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "platform/dbc/Connection.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>

#include <sqlite3.h>

void DbUiTest::SetUp()
{
    // Both registrations run before the factories below are built from their type names.
    RegisterSqliteDBClasses();
    RegisterAccessDBClasses();
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quillmoor"),
                    QStringLiteral("registry"));
    // Removing the whole group gives every test the same empty starting state in the user's native
    // settings.
    store.remove(QStringLiteral("Software/Marrowby"));
    source = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
    target = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
    // The windows under test reach both sides through these globals; TearDown nulls them before
    // the fixture destroys the factories.
    SourceDBObjectFactory = source.get();
    DestDBObjectFactory = target.get();
}

void DbUiTest::TearDown()
{
    SourceDBObjectFactory = nullptr;
    DestDBObjectFactory = nullptr;
}

void DbUiTest::RunSqlite(const QString &file, const QString &sql)
{
    sqlite3 *db = nullptr;
    // sqlite3_open creates the file when it does not exist, which is how new sample databases come
    // into being.
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // The error text is copied before sqlite3_free releases it; it is null on success, which gives
    // an empty message.
    const QString message = error != nullptr ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    // Checked only after the handle is closed, so a failed statement still releases the database
    // before the assertion returns.
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
}

QString DbUiTest::NorthwindFile()
{
    const QString fixtures = testpaths::fixturesDir();
    // An empty result tells the caller to skip, both when no fixtures folder is known and when the
    // script cannot be opened.
    if (fixtures.isEmpty())
        return QString();
    QFile script(fixtures + QStringLiteral("/sqlite/northwind.sql"));
    if (!script.open(QIODevice::ReadOnly))
        return QString();
    const QString file = dir.filePath(QStringLiteral("northwind.db"));
    // Without a journal or syncing the script's thousands of statements take a moment, not minutes.
    RunSqlite(file, QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;")
                        + QString::fromUtf8(script.readAll()));
    return file;
}

QString DbUiTest::NumberedFile(const QString &name, int rows)
{
    const QString file = dir.filePath(name);
    // A recursive CTE counts from 1 to rows, so row i holds id i, name "row i" and amount i * 0.5;
    // for example, rows = 3 gives ids 1 to 3 and names "row 1" to "row 3".
    RunSqlite(file, QStringLiteral("create table big (id integer primary key, name text, amount real);"
                                   "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                                   "insert into big select i, 'row ' || i, i * 0.5 from n;")
                        .arg(rows));
    return file;
}

void DbUiTest::ConnectSource(const QString &file)
{
    dbc::Connection *connection = source->GetConnection();
    connection->setDatabase(file);
    // The connection belongs to the source factory, so code reading through
    // source->GetConnection() sees this same connected file.
    connection->connect();
}

std::shared_ptr<TSeenDialog> AnswerNextDialog(std::function<void(QDialog *dialog)> answer)
{
    auto seen = std::make_shared<TSeenDialog>();
    auto *timer = new QTimer;
    timer->setInterval(10);
    // A dialog already open when the answer is set up is the one that will open the next.
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    // Polls every 10 ms until a visible modal dialog other than before appears, then records it
    // and stops; this timer has no parent and is freed only by its own deleteLater.
    QObject::connect(timer, &QTimer::timeout, timer, [seen, answer, timer, before] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible() || dialog == before)
            return;
        timer->stop();
        timer->deleteLater();
        seen->Seen = true;
        seen->Title = dialog->windowTitle();
        seen->ClassName = QString::fromLatin1(dialog->metaObject()->className());
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            seen->Text = box->text();
        // answer is called unconditionally here, so the dialog closes only if answer closes it.
        answer(dialog);
    });
    timer->start();
    return seen;
}

std::shared_ptr<TSeenDialog> AnswerNextMessageBox(QMessageBox::StandardButton button)
{
    return AnswerNextDialog([button](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (box != nullptr && box->button(button) != nullptr)
            box->button(button)->click();
        else
            dialog->reject();
    });
}

// Reports the object names of buttons, line edits, combo boxes, item views, plain text edits and
// tab widgets that have an empty accessible name, skipping unnamed widgets and those prefixed qt_.
QStringList ControlsWithoutAccessibleName(QWidget *window)
{
    QStringList missing;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        const bool operable = qobject_cast<QAbstractButton *>(w) != nullptr || qobject_cast<QLineEdit *>(w) != nullptr
                              || qobject_cast<QComboBox *>(w) != nullptr
                              || qobject_cast<QAbstractItemView *>(w) != nullptr
                              || qobject_cast<QPlainTextEdit *>(w) != nullptr
                              || qobject_cast<QTabWidget *>(w) != nullptr;
        // Parts Qt builds inside its own controls (the line edit of a combo box, a view's corner
        // button, the popup list of a combo) are named through their owner.
        if (!operable || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
        if (face == nullptr || face->text(QAccessible::Name).trimmed().isEmpty())
            missing.append(w->objectName());
    }
    return missing;
}
