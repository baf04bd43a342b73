#include "MainFormFixture.h"

#include "TestPaths.h"

#include "app/UAppSettings.h"
#include "app/UDBConvertApp.h"
#include "db/access/UAccessDBClassInit.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "platform/dbc/Connection.h"

#include <accessdb/DatabaseCreator.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

namespace {

QObject &PendingAnswers()
{
    static QObject pending;
    return pending;
}

} // namespace

void CancelPendingAnswers()
{
    qDeleteAll(PendingAnswers().findChildren<QTimer *>(Qt::FindDirectChildrenOnly));
}

std::shared_ptr<TSeenDialog> AnswerNextDialog(std::function<void(QDialog *)> Answer)
{
    auto seen = std::make_shared<TSeenDialog>();
    auto *timer = new QTimer(&PendingAnswers());
    timer->setInterval(10);
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    QObject::connect(timer, &QTimer::timeout, timer, [seen, Answer, timer, before] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible() || dialog == before)
            return;
        timer->stop();
        timer->deleteLater();
        seen->Seen = true;
        seen->ClassName = QString::fromLatin1(dialog->metaObject()->className());
        seen->ObjectName = dialog->objectName();
        seen->Title = dialog->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            seen->Text = box->text();
        if (Answer)
            Answer(dialog);
        else
            dialog->reject();
    });
    timer->start();
    return seen;
}

bool WaitFor(const std::function<bool()> &Done, int TimeoutMs)
{
    return QTest::qWaitFor(Done, TimeoutMs);
}

TUrlCatcher::TUrlCatcher()
{
    for (const char *scheme : {"file", "https", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
}

TUrlCatcher::~TUrlCatcher()
{
    for (const char *scheme : {"file", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void MainFormTest::SetUp()
{
    RegisterSqliteDBClasses();
    RegisterAccessDBClasses();
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quillmoor"),
                    QStringLiteral("registry"));
    store.remove(QStringLiteral("Software/Marrowby"));
    ShowLaunch = true;
    source = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
    target = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
    SourceDBObjectFactory = source.get();
    DestDBObjectFactory = target.get();
}

void MainFormTest::TearDown()
{
    CancelPendingAnswers();
    SourceDBObjectFactory = nullptr;
    DestDBObjectFactory = nullptr;
}

void MainFormTest::RunSqlite(const QString &File, const QString &Sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(File.toUtf8().constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, Sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QString message = error != nullptr ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
}

QString MainFormTest::NorthwindFile()
{
    const QString fixtures = testpaths::fixturesDir();
    if (fixtures.isEmpty())
        return QString();
    QFile script(fixtures + QStringLiteral("/sqlite/northwind.sql"));
    if (!script.open(QIODevice::ReadOnly))
        return QString();
    const QString file = dir.filePath(QStringLiteral("northwind.db"));
    // Thousands of single-row inserts: without the syncs a scratch file does not need, building
    // it takes a minute instead of a moment.
    RunSqlite(file, QStringLiteral("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY;\n")
                        + QString::fromUtf8(script.readAll()));
    return file;
}

QString MainFormTest::SmallSqliteFile()
{
    const QString file = dir.filePath(QStringLiteral("small.db"));
    RunSqlite(file, QStringLiteral("create table items (id integer primary key, name text);"
                                   "insert into items values (1, 'one'), (2, 'two'), (3, 'three');"));
    return file;
}

void MainFormTest::ConnectDirectly(const QString &SqliteFile, const QString &AccessName)
{
    source->GetConnection()->setDatabase(SqliteFile);
    source->GetConnection()->connect();
    const QString accessFile = dir.filePath(AccessName);
    accessdb::createDatabase(QFile::encodeName(accessFile).toStdString());
    target->GetConnection()->setDatabase(accessFile);
    target->GetConnection()->connect();
}
