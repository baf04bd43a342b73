// Opens the data view on a generated SQLite table of a million rows (offscreen), then scrolls it
// to the end and back to the top. Prints the time until the first rows are on screen, the time
// of each scroll and the peak resident memory of the process.
//
//   bench_ui_dataview [rows] [rows of each later fetch]
#include "app/UDBConvertApp.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UAccessDBClassInit.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "platform/dbc/Connection.h"
#include "ui/db/UPanDBGrid.h"
#include "ui/db/UQueryRowModel.h"
#include "ui/db/UViewDataForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <cstdio>

namespace {

// Peak resident set size of this process in MiB (VmHWM), or -1 where /proc is absent.
double PeakRssMiB()
{
    // Reads the kernel status file and parses the line "VmHWM:   204800 kB": mid(6) drops the
    // label, the first token after trimming is the kB figure, and dividing by 1024 gives 200.0
    // MiB.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

bool MakeTable(const QString &file, int rows)
{
    sqlite3 *db = nullptr;
    // sqlite3_open creates the file when it is absent, which the fresh temporary folder ensures.
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // Every seventh row gets a null note, and created cycles through 9000 days from 2000-01-01, so
    // row 9001 gets '+1 days', i.e. 2000-01-02.
    const QByteArray sql = QStringLiteral(
        "create table big (id integer primary key, name text, amount real, created text, note text);"
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
        "insert into big select i, 'customer ' || i, i * 0.25, date('2000-01-01', '+' || (i % 9000) || ' days'), "
        "case when i % 7 = 0 then null else 'a note of some length for row ' || i end from n;")
                               .arg(rows)
                               .toUtf8();
    char *error = nullptr;
    // On failure sqlite allocates the message in error; it is printed before sqlite3_free, which
    // also accepts the null left by a success.
    const bool ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "%s\n", error);
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is constructed so the view needs no display; a platform the user
    // already chose is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int block = argc > 2 ? std::atoi(argv[2]) : 500;

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.db"));
    if (!MakeTable(file, rows))
        return 1;
    std::printf("table: %d rows, 5 columns; first fetch 50 rows, later fetches %d rows; peak RSS before the view: %.1f MiB\n", rows, block,
                PeakRssMiB());

    RegisterSqliteDBClasses();
    RegisterAccessDBClasses();
    TDBObjectFactory source(QStringLiteral("Sqlite"));
    // The form reaches the source through this global; it is reset to null before main returns so
    // it never points at the destroyed factory.
    SourceDBObjectFactory = &source;
    source.GetConnection()->setDatabase(file);
    source.GetConnection()->connect();

    TViewDataForm form;
    form.SetDatabase(&source);
    // Set before OpenSql so every fetch after the first reads block rows.
    form.GetModel()->SetFetchMoreRows(block);
    form.resize(900, 600);
    QElapsedTimer clock;
    clock.start();
    form.OpenSql(QStringLiteral("select * from big"));
    form.show();
    // One event pass lets the shown form lay out and paint, so firstRows covers OpenSql, show and
    // that first pass.
    QApplication::processEvents();
    const qint64 firstRows = clock.elapsed();
    TPanDBGrid *grid = form.GetGrid();
    TQueryRowModel *model = form.GetModel();
    std::printf("first rows shown: %lld ms (%d rows read)\n", firstRows, model->rowCount());

    clock.restart();
    int steps = 0;
    // Each scroll to the bottom followed by an event pass lets the view ask the model for another
    // block; steps counts the passes until the model reports no more rows.
    while (model->canFetchMore()) {
        grid->scrollToBottom();
        QApplication::processEvents();
        ++steps;
    }
    // A final scroll after the last fetch so the view reaches the true last row before it is read.
    grid->scrollToBottom();
    QApplication::processEvents();
    std::printf("scrolled to the end: %lld ms, %d scroll steps, %d rows, last row \"%s\"\n", clock.elapsed(), steps,
                model->rowCount(), qPrintable(model->CellText(model->rowCount() - 1, 1)));

    clock.restart();
    grid->scrollToTop();
    QApplication::processEvents();
    std::printf("back to the top: %lld ms, first row \"%s\"\n", clock.elapsed(), qPrintable(model->CellText(0, 1)));
    std::printf("rows kept in memory: %d; peak RSS: %.1f MiB\n", model->GetCachedRows(), PeakRssMiB());
    SourceDBObjectFactory = nullptr;
    return 0;
}
