/*
 * Runs the crontab program as a child process for each operation: -l to read, - to replace the
 * crontab from standard input, -r to remove it, each preceded by -u and the user when one is set.
 * Every failure becomes an Exception carrying the program's error text, including a start or
 * answer timeout and a non-zero exit. The one exception is the no-crontab case, which Read treats
 * as an empty crontab and Remove as already done.
 */
#include "platform/scheduler/CrontabCommand.h"

#include "util/Exception.h"

#include <QProcess>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

namespace scheduler {

namespace {

// Starting and finishing may each take this long, so one call waits at most about a minute.
constexpr int kTimeoutMs = 30000;

struct Outcome
{
    int ExitCode = -1;
    QString Out;
    QString Err;
};

Outcome run(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(kTimeoutMs))
        throw Exception(QStringLiteral("Cannot start \"%1\": %2").arg(program, process.errorString()));
    if (!input.isNull())
        process.write(input);
    // Closing standard input even when nothing was written lets crontab - see the end of its input
    // instead of waiting for more.
    process.closeWriteChannel();
    if (!process.waitForFinished(kTimeoutMs)) {
        process.kill();
        throw Exception(QStringLiteral("\"%1\" did not answer").arg(program));
    }
    // A crash reports exit code -1, so it counts as a failure.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError()).trimmed()};
}

bool isNoCrontab(const Outcome &outcome)
{
    return outcome.ExitCode != 0 && outcome.Err.contains(QLatin1String("no crontab"), Qt::CaseInsensitive);
}

} // namespace

CrontabCommand::CrontabCommand(QString program, QString user) : Program(std::move(program)), User(std::move(user)) {}

QStringList CrontabCommand::Arguments(const QString &operation) const
{
    QStringList arguments;
    if (!User.isEmpty())
        arguments << QStringLiteral("-u") << User;
    arguments << operation;
    return arguments;
}

QString CrontabCommand::Read() const
{
    const Outcome outcome = run(Program, Arguments(QStringLiteral("-l")));
    if (isNoCrontab(outcome))
        return {};
    if (outcome.ExitCode != 0)
        throw Exception(QStringLiteral("Cannot read the crontab of %1: %2").arg(UserName(), outcome.Err));
    return outcome.Out;
}

void CrontabCommand::Write(const QString &text) const
{
    QString content = text;
    // Non-empty text is given a final line feed so its last entry is a complete line; empty text
    // is written as it is.
    if (!content.isEmpty() && !content.endsWith(QLatin1Char('\n')))
        content += QLatin1Char('\n');
    const Outcome outcome = run(Program, Arguments(QStringLiteral("-")), content.toLocal8Bit());
    if (outcome.ExitCode != 0)
        throw Exception(QStringLiteral("Cannot write the crontab of %1: %2").arg(UserName(), outcome.Err));
}

void CrontabCommand::Remove() const
{
    const Outcome outcome = run(Program, Arguments(QStringLiteral("-r")));
    if (outcome.ExitCode != 0 && !isNoCrontab(outcome))
        throw Exception(QStringLiteral("Cannot remove the crontab of %1: %2").arg(UserName(), outcome.Err));
}

QString CrontabCommand::UserName() const
{
    if (!User.isEmpty())
        return User;
    // Without a set user the crontab is the effective user's; the USER variable is the last
    // fallback when the account database has no entry.
    if (const passwd *entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace scheduler
