/*
 * Reads and writes the crontab form of scheduled tasks. Compose writes each task as a marker line
 * of compact JSON, then one cron line per trigger, skipping disabled tasks. Parse reads the text
 * back and drops those cron lines, because they are rebuilt from the record. Each cron line runs
 * the task's script, built by RunScript, with the trigger's index as its argument. The script's
 * case statement then runs that trigger's guard from triggerGuard.
 */
#include "platform/scheduler/CronTaskFormat.h"

#include "util/Exception.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QProcess>

namespace scheduler::cronformat {

namespace {

// Cron fields count the days of the week from Sunday 0; the masks from Sunday bit 0.
QString cronDays(int daysOfWeekMask)
{
    // Days go in ascending bit order, so mask 0x12 (bits 1 and 4) gives "1,4"; an empty mask gives
    // an empty field, which Check refuses.
    QStringList days;
    for (int bit = 0; bit < 7; ++bit)
        if (daysOfWeekMask & (1 << bit))
            days << QString::number(bit);
    return days.join(QLatin1Char(','));
}

QString cronMonths(int monthsMask)
{
    QStringList months;
    for (int month = 1; month <= 12; ++month)
        if (monthsMask & monthBit(month))
            months << QString::number(month);
    // Twelve listed months collapse to "*".
    return months.size() == 12 ? QStringLiteral("*") : months.join(QLatin1Char(','));
}

QString cronDaysOfMonth(quint32 mask)
{
    QStringList days;
    for (int day = 1; day <= 31; ++day)
        if (mask & (1u << (day - 1)))
            days << QString::number(day);
    return days.join(QLatin1Char(','));
}

// The checks of one trigger in the script, ending the script quietly when it is not this
// trigger's day. Dates are compared as yyyymmdd numbers; days are counted between local noons so
// that a change of summer time does not shift them.
QString triggerGuard(const TaskTrigger &trigger)
{
    QStringList checks;
    const QString begin = trigger.BeginDate.toString(QStringLiteral("yyyyMMdd"));
    // A one-time cron line fires on that day and month every year, so the exact yyyymmdd match
    // limits it to the begin year.
    if (trigger.Kind == TriggerKind::Once)
        checks << QStringLiteral("[ \"$today\" -eq %1 ] || exit 0").arg(begin);
    else if (trigger.BeginDate.isValid())
        checks << QStringLiteral("[ \"$today\" -ge %1 ] || exit 0").arg(begin);
    // The script counts whole days since the begin date, so with Interval 3 the task runs on the
    // begin date and every third day after.
    if (trigger.Kind == TriggerKind::Daily && trigger.Interval > 1)
        checks << QStringLiteral("[ $(( $(days_since %1) % %2 )) -eq 0 ] || exit 0")
                      .arg(trigger.BeginDate.toString(Qt::ISODate))
                      .arg(trigger.Interval);
    if (trigger.Kind == TriggerKind::Weekly && trigger.Interval > 1) {
        // Qt numbers Monday 1 to Sunday 7, so dayOfWeek % 7 steps back to the Sunday that starts
        // the begin week: Wednesday goes back 3 days, Sunday 0.
        const QDate firstSunday = trigger.BeginDate.addDays(-(trigger.BeginDate.dayOfWeek() % 7));
        checks << QStringLiteral("[ $(( $(days_since %1) / 7 % %2 )) -eq 0 ] || exit 0")
                      .arg(firstSunday.toString(Qt::ISODate))
                      .arg(trigger.Interval);
    }
    if (trigger.Kind == TriggerKind::MonthlyByDayOfWeek) {
        // The last week holds when the date seven days on is in another month; otherwise the week
        // is (day - 1) / 7 + 1, so day 15 is week 3.
        if (trigger.Week == Last)
            checks << QStringLiteral("[ \"$(date -d '+7 days' +%m)\" != \"$(date +%m)\" ] || exit 0");
        else
            checks << QStringLiteral("[ $(( ($(date +%-d) - 1) / 7 + 1 )) -eq %1 ] || exit 0").arg(trigger.Week);
    }
    return checks.join(QStringLiteral("\n   "));
}

} // namespace

QString TaskId(const QString &name)
{
    // Lowercasing first gives names that differ only in case the same id, matching the scheduler's
    // case-blind lookups; 16 hex digits of the SHA-1 digest are kept.
    return QString::fromLatin1(
        QCryptographicHash::hash(name.toLower().toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

QString CronSchedule(const TaskTrigger &trigger)
{
    const QString time = QStringLiteral("%1 %2").arg(trigger.StartTime.minute()).arg(trigger.StartTime.hour());
    switch (trigger.Kind) {
    case TriggerKind::Once:
        // The year is not a cron field; the script's guard handles it.
        return time + QStringLiteral(" %1 %2 *").arg(trigger.BeginDate.day()).arg(trigger.BeginDate.month());
    case TriggerKind::Daily:
        return time + QStringLiteral(" * * *");
    case TriggerKind::Weekly:
        return time + QStringLiteral(" * * ") + cronDays(trigger.DaysOfWeekMask);
    case TriggerKind::MonthlyByDate:
        return time + QLatin1Char(' ') + cronDaysOfMonth(trigger.DaysOfMonthMask) + QLatin1Char(' ')
               + cronMonths(trigger.MonthsMask) + QStringLiteral(" *");
    case TriggerKind::MonthlyByDayOfWeek:
        // The day of month stays "*" so cron matches on weekdays alone; the week of the month is
        // left to the guard.
        return time + QStringLiteral(" * ") + cronMonths(trigger.MonthsMask) + QLatin1Char(' ')
               + cronDays(trigger.DaysOfWeekMask);
    case TriggerKind::AtStartup:
        return QStringLiteral("@reboot");
    default:
        throw Exception(QStringLiteral("The trigger \"%1\" cannot be kept in a crontab").arg(trigger.ScheduleText()));
    }
}

QString ShellQuote(const QString &text)
{
    QString quoted = text;
    // Each quote closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString RunScript(const ScheduledTask &task, const QString &statePath)
{
    QStringList command{ShellQuote(task.Application)};
    // Parameters are split the way QProcess splits a command line, then each piece is quoted so
    // the shell passes it unchanged.
    for (const QString &argument : QProcess::splitCommand(task.Parameters))
        command << ShellQuote(argument);
    QString run = command.join(QLatin1Char(' '));
    // timeout(1) stops the program at the limit and kills it half a minute later if it lingers.
    if (const auto limit = DurationSeconds(task.ExecutionTimeLimit); limit && *limit > 0)
        run = QStringLiteral("timeout -k 30 %1 %2").arg(QString::number(*limit), run);
    if (!task.WorkingDirectory.isEmpty())
        run = QStringLiteral("cd %1 && %2").arg(ShellQuote(task.WorkingDirectory), run);

    QString guards;
    // Each trigger becomes a case branch labelled with its index, which Compose passes as the
    // first argument; --now skips every guard, and any other argument exits.
    for (qsizetype i = 0; i < task.Triggers.size(); ++i)
        guards += QStringLiteral("%1) %2 ;;\n").arg(i).arg(triggerGuard(task.Triggers[i]));

    // The multi-argument arg fills %1 and %2 in one pass, so a % in the name or path is not
    // substituted again. days_since adds half a day before dividing, so a 23- or 25-hour
    // noon-to-noon span still rounds to whole days.
    QString script = QStringLiteral("#!/bin/sh\n"
                                    "# Scheduled task %1 of Quillmoor; rewritten whenever the task is saved.\n"
                                    "state=%2\n"
                                    "today=$(date +%Y%m%d)\n"
                                    "noon() { date -d \"$1 12:00\" +%s; }\n"
                                    "days_since() { echo $(( ($(noon \"$(date +%F)\") - $(noon \"$1\") + 43200) / 86400 )); }\n"
                                    "case \"$1\" in\n"
                                    "--now) ;;\n")
                         .arg(ShellQuote(task.Name).replace(QLatin1Char('\n'), QLatin1Char(' ')), ShellQuote(statePath));
    script += guards;
    script += QStringLiteral("*) exit 0 ;;\n"
                             "esac\n");
    // Off mains power the run stops after noting why, leaving the run record untouched.
    if (task.StartOnlyOnAcPower) {
        // On mains power when a mains supply is online, or when the computer has no battery.
        script += QStringLiteral("on_ac() {\n"
                                 "  battery=\n"
                                 "  for s in /sys/class/power_supply/*; do\n"
                                 "    case $(cat \"$s/type\" 2>/dev/null) in\n"
                                 "    Mains) [ \"$(cat \"$s/online\" 2>/dev/null)\" = 1 ] && return 0 ;;\n"
                                 "    Battery) battery=1 ;;\n"
                                 "    esac\n"
                                 "  done\n"
                                 "  [ -z \"$battery\" ]\n"
                                 "}\n"
                                 "if ! on_ac; then\n"
                                 "  echo 'Not started: the computer runs on battery power' > \"$state.out\"\n"
                                 "  exit 0\n"
                                 "fi\n");
    }
    // The record goes to a temporary file and is renamed, so a reader never sees half of it; start
    // without end reads as running.
    script += QStringLiteral("started=$(date +%s)\n"
                             "printf 'started=%s\\n' \"$started\" > \"$state.tmp\" && mv -f \"$state.tmp\" \"$state\"\n");
    // The program runs up to RestartCount + 1 times, stopping at the first zero exit: RestartCount
    // 2 allows attempts 0, 1 and 2.
    if (task.RestartCount > 0) {
        // Every attempt's output is kept; the record holds the last attempt's exit code.
        script += QStringLiteral(": > \"$state.out\"\n"
                                 "attempt=0\n"
                                 "while :; do\n"
                                 "( %1 ) >> \"$state.out\" 2>&1\n"
                                 "code=$?\n"
                                 "if [ \"$code\" -eq 0 ] || [ \"$attempt\" -ge %2 ]; then break; fi\n"
                                 "attempt=$((attempt + 1))\n"
                                 "sleep %3\n"
                                 "done\n")
                      .arg(run, QString::number(task.RestartCount),
                           QString::number(DurationSeconds(task.RestartInterval).value_or(0)));
    } else {
        // The subshell keeps the run line's cd from applying to the rest of the script.
        script += QStringLiteral("( %1 ) > \"$state.out\" 2>&1\ncode=$?\n").arg(run);
    }
    script += QStringLiteral("printf 'started=%s\\nended=%s\\nexit=%s\\n' \"$started\" \"$(date +%s)\" \"$code\" > \"$state.tmp\" "
                             "&& mv -f \"$state.tmp\" \"$state\"\n"
                             "exit \"$code\"\n");
    return script;
}

QList<CrontabEntry> Parse(const QString &crontab)
{
    QList<CrontabEntry> entries;
    const QString marker = QString::fromLatin1(kMarker);
    const QStringList lines = crontab.split(QLatin1Char('\n'));
    bool inBlock = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // A record that is not a JSON object stops the whole parse, reporting its one-based line
        // number.
        if (line.startsWith(marker)) {
            QJsonParseError error;
            const QJsonDocument json = QJsonDocument::fromJson(line.mid(marker.size()).toUtf8(), &error);
            if (error.error != QJsonParseError::NoError || !json.isObject())
                throw Exception(QStringLiteral("The crontab holds a damaged task record at line %1: %2")
                                    .arg(i + 1)
                                    .arg(error.errorString()));
            entries.append({true, {}, ScheduledTask::FromJson(json.object())});
            inBlock = true;
            continue;
        }
        // The cron lines of a block follow its marker; the record is what counts.
        if (inBlock && line.contains(QLatin1String("quillmoor-task-run")))
            continue;
        inBlock = false;
        // Text ending in a newline splits into a final empty string; dropping it stops each
        // parse-compose round from adding a blank line.
        if (i == lines.size() - 1 && line.isEmpty())
            break;
        entries.append({false, line, {}});
    }
    return entries;
}

QString Compose(const QList<CrontabEntry> &entries,
                const std::function<QString(const ScheduledTask &)> &scriptPathOf)
{
    QString text;
    for (const CrontabEntry &entry : entries) {
        if (!entry.IsTask) {
            text += entry.ForeignLine + QLatin1Char('\n');
            continue;
        }
        text += QString::fromLatin1(kMarker)
                + QString::fromUtf8(QJsonDocument(entry.Task.ToJson()).toJson(QJsonDocument::Compact)) + QLatin1Char('\n');
        // A disabled task keeps its record but gets no cron lines.
        if (entry.Task.Disabled)
            continue;
        // cron takes % in a command as a line break unless escaped.
        QString script = ShellQuote(scriptPathOf(entry.Task));
        script.replace(QLatin1Char('%'), QLatin1String("\\%"));
        // Each line looks like "30 2 * * 1,4 /bin/sh '<script>' 0", passing the trigger's index.
        for (qsizetype i = 0; i < entry.Task.Triggers.size(); ++i)
            text += QStringLiteral("%1 /bin/sh %2 %3 # quillmoor-task-run\n")
                        .arg(CronSchedule(entry.Task.Triggers[i]), script, QString::number(i));
    }
    return text;
}

} // namespace scheduler::cronformat
