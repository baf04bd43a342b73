#include "SqlUiFixture.h"

#include "app/UDBConvertApp.h"
#include "db/access/UAccessDBClassInit.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "platform/dbc/Connection.h"

#include <accessdb/DatabaseCreator.h>
#include <accessdb/Writer.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTimer>

#include <sqlite3.h>

void SqlUiTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    RegisterSqliteDBClasses();
    RegisterAccessDBClasses();
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quillmoor"),
                    QStringLiteral("registry"));
    store.remove(QStringLiteral("Software/Marrowby"));
    source = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
    target = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
    SourceDBObjectFactory = source.get();
    DestDBObjectFactory = target.get();
}

void SqlUiTest::TearDown()
{
    SourceDBObjectFactory = nullptr;
    DestDBObjectFactory = nullptr;
}

void SqlUiTest::RunSqlite(const QString &file, const QString &sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QString message = error != nullptr ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
}

QString SqlUiTest::ConnectNumberedSource(int rows)
{
    const QString file = dir.filePath(QStringLiteral("source.db"));
    RunSqlite(file, QStringLiteral("create table big (id integer primary key, name text, amount real);"
                                   "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                                   "insert into big select i, 'row ' || i, i * 0.5 from n;")
                        .arg(rows));
    source->GetConnection()->setDatabase(file);
    source->GetConnection()->connect();
    return file;
}

QString SqlUiTest::ConnectNewTarget()
{
    const QString file = dir.filePath(QStringLiteral("target.accdb"));
    accessdb::CreateOptions options;
    options.overwrite = true;
    accessdb::createDatabase(QFile::encodeName(file).toStdString(), options);
    target->GetConnection()->setDatabase(file);
    target->GetConnection()->connect();
    return file;
}

QString SqlUiTest::ConnectNumberedTarget(int rows)
{
    const QString file = dir.filePath(QStringLiteral("numbered.accdb"));
    {
        auto writer = accessdb::Writer::create(QFile::encodeName(file).toStdString());
        writer->createTable({"big",
                             {{"id", accessdb::ColumnType::Long}, {"name", accessdb::ColumnType::Text}, {"amount", accessdb::ColumnType::Double}},
                             {{"PrimaryKey", {"id"}, {}, true, true}}});
        for (int i = 1; i <= rows; ++i)
            writer->insert("big", {accessdb::Value{std::int64_t{i}}, accessdb::Value{"row " + std::to_string(i)},
                                   accessdb::Value{i * 0.5}});
        writer->commit();
    }
    target->GetConnection()->setDatabase(file);
    target->GetConnection()->connect();
    return file;
}

int SqlUiTest::RunCommand(const QString &program, const QStringList &arguments, QString &output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return -1;
    output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

std::shared_ptr<TSeenDialog> AnswerNextDialog(std::function<void(QDialog *dialog)> answer)
{
    auto seen = std::make_shared<TSeenDialog>();
    auto *timer = new QTimer;
    timer->setInterval(10);
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    QObject::connect(timer, &QTimer::timeout, timer, [seen, answer, timer, before] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible() || dialog == before)
            return;
        timer->stop();
        timer->deleteLater();
        seen->Seen = true;
        seen->Title = dialog->windowTitle();
        seen->ClassName = QString::fromLatin1(dialog->metaObject()->className());
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (box != nullptr)
            seen->Text = box->text();
        if (answer)
            answer(dialog);
        else if (box != nullptr && box->button(QMessageBox::Ok) != nullptr)
            box->button(QMessageBox::Ok)->click();
        else
            dialog->reject();
    });
    timer->start();
    return seen;
}

bool WaitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
