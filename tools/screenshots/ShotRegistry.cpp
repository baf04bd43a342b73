/*
 * Implements the context every shot receives and the registry that shots join at start-up. A shot
 * asks the context for sample databases: a SQLite Northwind built once per context from the
 * fixture script, or a freshly overwritten Access file. It then hands a widget to Save, which
 * shows it, pumps two event rounds and writes a PNG. SaveNextDialog instead arms a polling timer
 * for a modal dialog opened afterwards. Failures throw std::runtime_error through Fail, except a
 * dialog that never appears, which ends the process through qFatal.
 */
#include "ShotRegistry.h"

#include <accessdb/DatabaseCreator.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <sqlite3.h>

#include <stdexcept>

#ifndef QM_FIXTURES_DIR
// With the macro empty, the script path becomes "/sqlite/northwind.sql" at the filesystem root, so
// NorthwindPath fails with "cannot read".
#define QM_FIXTURES_DIR ""
#endif

namespace {

void Settle()
{
    // Two rounds: the first delivers the show and layout events, the second the paints they cause.
    for (int i = 0; i < 2; ++i)
        QApplication::processEvents();
}

void Fail(const QString &Message)
{
    throw std::runtime_error(Message.toStdString());
}

} // namespace

TShotContext::TShotContext(const QString &OutputDir, const QString &WorkDir)
    : FOutputDir(OutputDir), FWorkDir(WorkDir)
{
}

// The cached path doubles as the built flag. Empty means not built yet, and a failed build leaves
// it empty so the next call tries again.
QString TShotContext::NorthwindPath()
{
    if (!FNorthwind.isEmpty())
        return FNorthwind;
    QFile script(QStringLiteral(QM_FIXTURES_DIR "/sqlite/northwind.sql"));
    if (!script.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("cannot read %1").arg(script.fileName()));
    const QByteArray sql = script.readAll();
    const QString path = WorkFile(QStringLiteral("northwind.db"));
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        Fail(QStringLiteral("cannot create %1").arg(path));
    char *error = nullptr;
    // Thousands of single-row inserts: a scratch file needs none of the syncs after each.
    sqlite3_exec(db, "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY;", nullptr, nullptr, nullptr);
    // sqlite3_exec runs the script's statements in order and stops at the first error. The message
    // is copied before sqlite3_free, and the handle is closed before rc is checked, so both are
    // released on failure too.
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
    const QString message = error != nullptr ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        Fail(QStringLiteral("building Northwind failed: %1").arg(message));
    FNorthwind = path;
    return FNorthwind;
}

QString TShotContext::NewAccessFile(const QString &FileName)
{
    const QString path = WorkFile(FileName);
    accessdb::CreateOptions options;
    options.overwrite = true;
    accessdb::createDatabase(QFile::encodeName(path).toStdString(), options);
    return path;
}

QString TShotContext::WorkFile(const QString &FileName) const
{
    return QDir(FWorkDir).filePath(FileName);
}

void TShotContext::Save(QWidget *Window, const QString &Name)
{
    Window->show();
    Window->raise();
    Settle();
    const QString file = QDir(FOutputDir).filePath(Name + QStringLiteral(".png"));
    if (!Window->grab().save(file))
        Fail(QStringLiteral("cannot write %1").arg(file));
}

void TShotContext::SaveNextDialog(const QString &Name, QWidget *Except)
{
    // Polls rather than fires once: a modal dialog may take a moment to appear after the shot's
    // click, and a missing dialog must end the shot with an error instead of hanging the tool.
    auto attempts = std::make_shared<int>(0);
    auto *timer = new QTimer;
    // this is captured, so the context must outlive the timer until the dialog is saved or the
    // process ends.
    QObject::connect(timer, &QTimer::timeout, timer, [this, Name, Except, attempts, timer]() {
        QWidget *dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || dialog == Except) {
            // 100 ticks of 50 ms give the dialog about five seconds to appear.
            if (++*attempts > 100) {
                timer->deleteLater();
                qFatal("screenshot %s: no dialog appeared", qPrintable(Name));
            }
            return;
        }
        // Stopped before Save, because Save's Settle processes events and could otherwise deliver
        // another tick that saves the same dialog again.
        timer->stop();
        timer->deleteLater();
        Save(dialog, Name);
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
    timer->start(50);
}

std::vector<TShot> &ShotRegistry()
{
    // A function-local static is created on the first call, so registrars in other files can
    // append whatever order their static initialisers run in.
    static std::vector<TShot> shots;
    return shots;
}

TShotRegistrar::TShotRegistrar(const char *Name, TShotFunction Run)
{
    // Registration order is kept, and duplicate names are not checked.
    ShotRegistry().push_back({QString::fromUtf8(Name), std::move(Run)});
}
