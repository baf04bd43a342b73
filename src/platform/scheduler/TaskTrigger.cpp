/*
 * Decides on which dates a time trigger fires, finds its next run by stepping day by day, and
 * renders triggers as English text and as JSON. FiresOn holds all the calendar rules. NextRunAfter
 * only walks dates from the later of the given moment and the begin date, asks FiresOn about each
 * one, and compares the start time on that date with the moment. Event kinds take no part in
 * either and are only described.
 */
#include "platform/scheduler/TaskTrigger.h"

#include <QLocale>
#include <QStringList>

namespace scheduler {

namespace {

// Far enough ahead to meet a 29 February of a leap year after a skipped century year.
constexpr int kSearchDays = 366 * 9;

const char *const kWeekdayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char *const kWeekNames[] = {"first", "second", "third", "fourth", "last"};

// "a", "a and b", "a, b and c".
QString joinWithAnd(const QStringList &items)
{
    // An empty list gives an empty text, and a single item gives itself.
    if (items.size() <= 1)
        return items.value(0);
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ")
           + items.last();
}

QStringList weekdayNames(int mask)
{
    QStringList names;
    // Walks Qt's days Monday 1 to Sunday 7, so names come Monday first even though the bits put
    // Sunday at 1.
    for (int qtDay = 1; qtDay <= 7; ++qtDay)
        if (mask & dayOfWeekBit(qtDay))
            names << QString::fromLatin1(kWeekdayNames[qtDay - 1]);
    return names;
}

QString monthsText(int mask)
{
    // All twelve bits, January 1 to December 2048, read as every month.
    if ((mask & 0xFFF) == 0xFFF)
        return QStringLiteral("every month");
    QStringList names;
    const QLocale english(QLocale::English);
    for (int month = 1; month <= 12; ++month)
        if (mask & monthBit(month))
            names << english.monthName(month);
    return names.isEmpty() ? QStringLiteral("no month") : joinWithAnd(names);
}

QString daysOfMonthText(quint32 mask)
{
    QStringList days;
    for (int day = 1; day <= 31; ++day)
        if (mask & (1u << (day - 1)))
            days << QString::number(day);
    if (days.isEmpty())
        return QStringLiteral("no day");
    return (days.size() == 1 ? QStringLiteral("day ") : QStringLiteral("days ")) + joinWithAnd(days);
}

QString eventText(TriggerKind kind)
{
    switch (kind) {
    case TriggerKind::OnIdle: return QStringLiteral("When the computer is idle");
    case TriggerKind::AtStartup: return QStringLiteral("At system start-up");
    case TriggerKind::AtLogon: return QStringLiteral("At log-on");
    case TriggerKind::OnSessionConnect: return QStringLiteral("On connection to user session");
    case TriggerKind::OnSessionDisconnect: return QStringLiteral("On disconnection from user session");
    case TriggerKind::OnWorkstationLock: return QStringLiteral("On workstation lock");
    case TriggerKind::OnWorkstationUnlock: return QStringLiteral("On workstation unlock");
    default: return {};
    }
}

} // namespace

int dayOfWeekBit(int qtDayOfWeek)
{
    // Qt's Sunday 7 becomes bit 0 (1), Monday 1 bit 1 (2), and Saturday 6 bit 6 (64).
    return 1 << (qtDayOfWeek % 7);
}

int monthBit(int month)
{
    return 1 << (month - 1);
}

bool TaskTrigger::FiresOn(const QDate &date) const
{
    if (IsEventKind() || !date.isValid() || (BeginDate.isValid() && date < BeginDate))
        return false;
    // An interval of 0 or less counts as 1, which also keeps the modulo below from dividing by
    // zero.
    const int interval = qMax(1, Interval);
    switch (Kind) {
    case TriggerKind::Once:
        return date == BeginDate;
    case TriggerKind::Daily:
        // For a begin date of 1 March and interval 3, the 1st, 4th and 7th of March fire; the 5th
        // gives 4 % 3 = 1 and does not.
        return BeginDate.daysTo(date) % interval == 0;
    case TriggerKind::Weekly: {
        // Weeks are counted from the Sunday that starts the begin date's week.
        const QDate firstSunday = BeginDate.addDays(-(BeginDate.dayOfWeek() % 7));
        const qint64 week = firstSunday.daysTo(date) / 7;
        return week % interval == 0 && (DaysOfWeekMask & dayOfWeekBit(date.dayOfWeek()));
    }
    case TriggerKind::MonthlyByDate:
        return (MonthsMask & monthBit(date.month())) && (DaysOfMonthMask & (1u << (date.day() - 1)));
    case TriggerKind::MonthlyByDayOfWeek: {
        if (!(MonthsMask & monthBit(date.month())) || !(DaysOfWeekMask & dayOfWeekBit(date.dayOfWeek())))
            return false;
        // The last such weekday is the one after which, seven days on, the month has changed.
        if (Week == Last)
            return date.addDays(7).month() != date.month();
        // Days 1 to 7 are week 1, 8 to 14 week 2, and so on; day 15 gives 14 / 7 + 1 = 3, the
        // third.
        return (date.day() - 1) / 7 + 1 == Week;
    }
    default:
        return false;
    }
}

std::optional<QDateTime> TaskTrigger::NextRunAfter(const QDateTime &after) const
{
    if (IsEventKind())
        return std::nullopt;
    QDate date = after.date();
    // Days before the begin date cannot fire, so the search starts there.
    if (BeginDate.isValid() && date < BeginDate)
        date = BeginDate;
    for (int step = 0; step < kSearchDays; ++step, date = date.addDays(1)) {
        if (!FiresOn(date))
            continue;
        const QDateTime run(date, StartTime);
        // On the first day the start time may already have passed. A daily 02:00 trigger asked
        // after 14:00 on 10 March skips that day and returns 02:00 on 11 March.
        if (run > after)
            return run;
        // A once trigger fires on one date only, so a past run on that date ends the search at
        // once.
        if (Kind == TriggerKind::Once)
            break;
    }
    // No firing date within kSearchDays of the start also gives none.
    return std::nullopt;
}

QString TaskTrigger::ScheduleText() const
{
    if (IsEventKind())
        return eventText(Kind);
    const QString at = QStringLiteral("At ") + StartTime.toString(QStringLiteral("HH:mm"));
    const QString starting = QStringLiteral(", starting ") + BeginDate.toString(QStringLiteral("MM/dd/yyyy"));
    const QString weekdays = joinWithAnd(weekdayNames(DaysOfWeekMask));
    switch (Kind) {
    case TriggerKind::Once:
        return at + QStringLiteral(" on ") + BeginDate.toString(QStringLiteral("MM/dd/yyyy"));
    case TriggerKind::Daily:
        return at + (Interval <= 1 ? QStringLiteral(" every day") : QStringLiteral(" every %1 days").arg(Interval))
               + starting;
    case TriggerKind::Weekly: {
        const QString days = weekdays.isEmpty() ? QStringLiteral("no day") : weekdays;
        return at
               + (Interval <= 1 ? QStringLiteral(" every ") + days
                                : QStringLiteral(" every %1 weeks on %2").arg(Interval).arg(days))
               + starting;
    }
    case TriggerKind::MonthlyByDate:
        return at + QStringLiteral(" on ") + daysOfMonthText(DaysOfMonthMask) + QStringLiteral(" of ")
               + monthsText(MonthsMask) + starting;
    case TriggerKind::MonthlyByDayOfWeek:
        // qBound keeps an out-of-range Week within the five names.
        return at + QStringLiteral(" on the ") + QString::fromLatin1(kWeekNames[qBound(1, Week, 5) - 1])
               + QLatin1Char(' ') + (weekdays.isEmpty() ? QStringLiteral("(no day)") : weekdays)
               + QStringLiteral(" of ") + monthsText(MonthsMask) + starting;
    default:
        return {};
    }
}

QJsonObject TaskTrigger::ToJson() const
{
    // DaysOfMonthMask is stored as a qint64 so all 32 bits of the unsigned mask keep their value.
    return QJsonObject{
        {QStringLiteral("kind"), static_cast<int>(Kind)},
        {QStringLiteral("begin"), BeginDate.toString(Qt::ISODate)},
        {QStringLiteral("start"), StartTime.toString(QStringLiteral("HH:mm:ss"))},
        {QStringLiteral("interval"), Interval},
        {QStringLiteral("daysOfWeek"), DaysOfWeekMask},
        {QStringLiteral("daysOfMonth"), static_cast<qint64>(DaysOfMonthMask)},
        {QStringLiteral("months"), MonthsMask},
        {QStringLiteral("week"), Week},
        {QStringLiteral("user"), UserName},
        {QStringLiteral("connection"), ConnectionType},
    };
}

TaskTrigger TaskTrigger::FromJson(const QJsonObject &json)
{
    TaskTrigger trigger;
    // A kind outside 0 to 11 is clamped to the nearest end, so it becomes Once or
    // OnWorkstationUnlock.
    trigger.Kind = static_cast<TriggerKind>(qBound(0, json.value(QStringLiteral("kind")).toInt(), 11));
    trigger.BeginDate = QDate::fromString(json.value(QStringLiteral("begin")).toString(), Qt::ISODate);
    trigger.StartTime = QTime::fromString(json.value(QStringLiteral("start")).toString(), QStringLiteral("HH:mm:ss"));
    // Absent values take the struct's defaults: interval 1, week First, connection 2.
    trigger.Interval = json.value(QStringLiteral("interval")).toInt(1);
    trigger.DaysOfWeekMask = json.value(QStringLiteral("daysOfWeek")).toInt();
    trigger.DaysOfMonthMask = static_cast<quint32>(json.value(QStringLiteral("daysOfMonth")).toInteger());
    trigger.MonthsMask = json.value(QStringLiteral("months")).toInt();
    trigger.Week = json.value(QStringLiteral("week")).toInt(First);
    trigger.UserName = json.value(QStringLiteral("user")).toString();
    trigger.ConnectionType = json.value(QStringLiteral("connection")).toInt(2);
    return trigger;
}

} // namespace scheduler
