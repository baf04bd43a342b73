// When a scheduled task runs: one trigger of a task, in the terms the task forms speak (the kinds,
// masks and numbers of the Windows Task Scheduler), so that a Linux and a Windows scheduler can
// stand behind the same forms.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QTime>

#include <optional>

namespace scheduler {

enum class TriggerKind {
    Once = 0,
    Daily = 1,
    Weekly = 2,
    MonthlyByDate = 3,
    MonthlyByDayOfWeek = 4,
    OnIdle = 5,
    AtStartup = 6,
    AtLogon = 7,
    OnSessionConnect = 8,
    OnSessionDisconnect = 9,
    OnWorkstationLock = 10,
    OnWorkstationUnlock = 11,
};

// Masks of the days of the week (Sunday 1 … Saturday 64) and of the months (January 1 …
// December 2048), as the forms' check boxes carry them.
int dayOfWeekBit(int qtDayOfWeek);
int monthBit(int month);

// The week of the month of a monthly-by-day-of-week trigger; Last is the last such weekday.
enum WeekOfMonth { First = 1, Second = 2, Third = 3, Fourth = 4, Last = 5 };

struct TaskTrigger
{
    TriggerKind Kind = TriggerKind::Once;
    QDate BeginDate;
    QTime StartTime;
    // Days (Daily, 1 to 255) or weeks (Weekly, 1 to 52) between runs.
    int Interval = 1;
    int DaysOfWeekMask = 0;
    // Bit d-1 for day d of the month (MonthlyByDate).
    quint32 DaysOfMonthMask = 0;
    int MonthsMask = 0;
    int Week = First;
    // Event kinds only: empty for any user; the connection type 1 local, 2 remote.
    QString UserName;
    int ConnectionType = 2;

    bool IsEventKind() const { return static_cast<int>(Kind) >= static_cast<int>(TriggerKind::OnIdle); }

    // True when the trigger fires on date (at its start time); event kinds fire on no date.
    bool FiresOn(const QDate &date) const;
    // The first moment strictly after after at which the trigger fires; none for event kinds and
    // for triggers that will not fire again.
    std::optional<QDateTime> NextRunAfter(const QDateTime &after) const;
    // A readable description, such as "At 02:30 every Monday and Thursday, starting 12/14/2026".
    QString ScheduleText() const;

    QJsonObject ToJson() const;
    static TaskTrigger FromJson(const QJsonObject &json);

    bool operator==(const TaskTrigger &) const = default;
};

} // namespace scheduler
