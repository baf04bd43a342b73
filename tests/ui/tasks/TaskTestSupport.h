// Shared pieces of the scheduled-task window tests: a scheduler over a crontab that is only a
// file of the test's own, and answering modal dialogs.
#pragma once

#include "platform/scheduler/CronTaskScheduler.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

/// A stand-in for the crontab program: "-l" prints the stored text or says there is none, "-"
/// stores standard input, "-r" removes it. No real crontab is ever touched.
class TFakeCrontab
{
public:
    TFakeCrontab()
    {
        const QString script = Dir.filePath(QStringLiteral("crontab"));
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n"
                   "f=\"$(dirname \"$0\")/crontab.txt\"\n"
                   "case \"$1\" in\n"
                   "-l) if [ -f \"$f\" ]; then cat \"$f\"; else echo \"no crontab for x\" >&2; exit 1; fi ;;\n"
                   "-) cat > \"$f\" ;;\n"
                   "-r) rm -f \"$f\" ;;\n"
                   "*) exit 2 ;;\n"
                   "esac\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Program() const { return Dir.filePath(QStringLiteral("crontab")); }
    QString Text() const
    {
        QFile file(Dir.filePath(QStringLiteral("crontab.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QString Path(const QString &Name) const { return Dir.filePath(Name); }

    std::unique_ptr<scheduler::CronTaskScheduler> MakeScheduler() const
    {
        return std::make_unique<scheduler::CronTaskScheduler>(scheduler::CrontabCommand(Program()),
                                                              Dir.filePath(QStringLiteral("tasks")));
    }

    QTemporaryDir Dir;
};

/// Calls Handle with the first modal dialog other than Except that comes on screen (polled, so
/// that it works for dialogs opened by exec() later in the same test).
inline void WhenModal(std::function<void(QWidget *)> Handle, QWidget *Except = nullptr)
{
    auto *timer = new QTimer;
    auto *elapsed = new QElapsedTimer;
    elapsed->start();
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, Handle, Except] {
        QWidget *modal = QApplication::activeModalWidget();
        if ((modal == nullptr || modal == Except) && elapsed->elapsed() < 10000)
            return;
        timer->stop();
        timer->deleteLater();
        delete elapsed;
        if (modal != nullptr && modal != Except)
            Handle(modal);
    });
    timer->start(20);
}

/// A shell script in Dir that writes "ran <arguments>" into Marker when run.
inline QString MarkerScript(const QTemporaryDir &Dir, const QString &Marker)
{
    const QString path = Dir.filePath(QStringLiteral("job.sh"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("#!/bin/sh\necho ran \"$@\" > '%1'\n").arg(Marker).toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}
