// Next run times and schedule texts of every trigger kind the Linux scheduler offers.
#include "platform/scheduler/ScheduledTask.h"

#include <gtest/gtest.h>

using namespace scheduler;

namespace {

// Weekday bits start with Sunday at bit 0, so Monday is 2, Tuesday 4, Thursday 16 and Friday 32.
const int Mon = 2, Tue = 4, Thu = 16, Fri = 32, Sun = 1;
// Month bits start with January at bit 0, so December is bit 11 (2048) and 0xFFF sets all twelve
// months.
const int Jan = 1, Feb = 2, Mar = 4, Apr = 8, Dec = 2048, AllMonths = 0xFFF;

TaskTrigger trigger(TriggerKind kind, QDate begin, QTime at)
{
    TaskTrigger t;
    t.Kind = kind;
    t.BeginDate = begin;
    t.StartTime = at;
    return t;
}

struct NextRunCase
{
    const char *Name;
    TaskTrigger Trigger;
    QDateTime After;
    // The default-constructed invalid value marks the cases where NextRunAfter must return no
    // value.
    QDateTime Expected; // invalid: no further run
};

QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

std::vector<NextRunCase> nextRunCases()
{
    std::vector<NextRunCase> cases;
    auto add = [&](const char *name, TaskTrigger t, QDateTime after, QDateTime expected) {
        cases.push_back({name, t, after, expected});
    };
    const QTime t0230(2, 30);

    // After 01:00 on the day itself, the single run at 02:30 is still ahead.
    add("once, later that day", trigger(TriggerKind::Once, QDate(2026, 12, 14), t0230), at(2026, 12, 14, 1), at(2026, 12, 14, 2, 30));
    add("once, already past", trigger(TriggerKind::Once, QDate(2026, 12, 14), t0230), at(2026, 12, 14, 3), {});
    // NextRunAfter looks strictly after the given moment, so a time equal to the run time counts
    // as past.
    add("once, exactly at its moment is past", trigger(TriggerKind::Once, QDate(2026, 12, 14), t0230), at(2026, 12, 14, 2, 30), {});

    // Before the begin date, the first run falls on the begin date itself.
    add("daily before the begin date", trigger(TriggerKind::Daily, QDate(2027, 1, 1), t0230), at(2026, 12, 14), at(2027, 1, 1, 2, 30));
    TaskTrigger every3 = trigger(TriggerKind::Daily, QDate(2026, 1, 30), t0230);
    every3.Interval = 3;
    // Runs fall on 30 January, 2 February, 5 February and so on. Noon on the 31st falls between
    // the first two, so the next run is 2 February.
    add("every 3 days across a month end", every3, at(2026, 1, 31, 12), at(2026, 2, 2, 2, 30));
    // 2 March 2028 is 762 days after 30 January 2026, which is 254 intervals of three days, and
    // that count only works with 29 February included. The earlier run on 27 February is before
    // noon on the 28th.
    add("every 3 days across a leap day", every3, at(2028, 2, 28, 12), at(2028, 3, 2, 2, 30));

    TaskTrigger monThu = trigger(TriggerKind::Weekly, QDate(2026, 12, 14), t0230);
    monThu.DaysOfWeekMask = Mon | Thu;
    // From 03:00 on Monday the 14th, that day's 02:30 has passed, so Thursday the 17th comes next.
    add("weekly Monday and Thursday", monThu, at(2026, 12, 14, 3), at(2026, 12, 17, 2, 30));
    TaskTrigger biweekly = monThu;
    biweekly.Interval = 2; // weeks counted from Sunday 13 December 2026
    // The weeks run Sunday to Saturday. The week of 20 December is skipped, so after Thursday the
    // 17th the next run is Monday the 28th.
    add("every 2 weeks skips the odd week", biweekly, at(2026, 12, 17, 3), at(2026, 12, 28, 2, 30));
    TaskTrigger sundays3 = trigger(TriggerKind::Weekly, QDate(2026, 12, 16), t0230);
    sundays3.Interval = 3;
    sundays3.DaysOfWeekMask = Sun;
    // The begin week's Sunday is 13 December, before the Wednesday begin date, so it does not run.
    // Three weeks later comes 3 January 2027.
    add("every 3 weeks on Sunday, the begin week's Sunday is before the begin date", sundays3, at(2026, 12, 16), at(2027, 1, 3, 2, 30));

    TaskTrigger day31 = trigger(TriggerKind::MonthlyByDate, QDate(2026, 1, 1), t0230);
    // Bit n-1 of DaysOfMonthMask stands for day n, so 1u << 30 is day 31.
    day31.DaysOfMonthMask = 1u << 30;
    day31.MonthsMask = AllMonths;
    // April has only 30 days, so after 1 April the next run is 31 May.
    add("day 31 skips months without one", day31, at(2026, 4, 1), at(2026, 5, 31, 2, 30));
    TaskTrigger day29Feb = trigger(TriggerKind::MonthlyByDate, QDate(2026, 1, 1), t0230);
    day29Feb.DaysOfMonthMask = 1u << 28;
    day29Feb.MonthsMask = Feb;
    add("29 February waits for a leap year", day29Feb, at(2026, 3, 1), at(2028, 2, 29, 2, 30));
    // 2100 is divisible by 100 but not by 400, so it has no 29 February, and the run after 2096
    // falls in 2104.
    add("29 February skips 2100", day29Feb, at(2096, 3, 1), at(2104, 2, 29, 2, 30));
    TaskTrigger firstAndLast = trigger(TriggerKind::MonthlyByDate, QDate(2026, 1, 1), t0230);
    firstAndLast.DaysOfMonthMask = 1u | (1u << 30);
    firstAndLast.MonthsMask = Jan | Apr;
    // At 03:00 on 31 January that day's run has passed. February and March are not in the mask, so
    // 1 April is next.
    add("days 1 and 31 of January and April", firstAndLast, at(2026, 1, 31, 3), at(2026, 4, 1, 2, 30));

    TaskTrigger lastFriday = trigger(TriggerKind::MonthlyByDayOfWeek, QDate(2026, 1, 1), t0230);
    lastFriday.Week = Last;
    lastFriday.DaysOfWeekMask = Fri;
    lastFriday.MonthsMask = AllMonths;
    // The Fridays of December 2026 end with the 25th.
    add("last Friday of the month", lastFriday, at(2026, 12, 14), at(2026, 12, 25, 2, 30));
    // January 2027 has five Fridays, the 1st to the 29th, so the last one is the 29th even though
    // the 1st is also a Friday.
    add("last Friday, a month with five Fridays", lastFriday, at(2027, 1, 1), at(2027, 1, 29, 2, 30));
    TaskTrigger fourthTuesday = trigger(TriggerKind::MonthlyByDayOfWeek, QDate(2026, 1, 1), t0230);
    fourthTuesday.Week = Fourth;
    fourthTuesday.DaysOfWeekMask = Tue;
    fourthTuesday.MonthsMask = Mar | Dec;
    // The fourth Tuesday of December 2026 is the 22nd, already past on the 23rd, so the next is
    // the fourth Tuesday of March 2027, the 23rd.
    add("fourth Tuesday of March and December", fourthTuesday, at(2026, 12, 23), at(2027, 3, 23, 2, 30));
    TaskTrigger firstMonday = trigger(TriggerKind::MonthlyByDayOfWeek, QDate(2026, 1, 1), t0230);
    firstMonday.Week = First;
    firstMonday.DaysOfWeekMask = Mon;
    firstMonday.MonthsMask = AllMonths;
    // 4 January has passed by the 6th, and 1 February 2027 is a Monday, so the first Monday is the
    // 1st itself.
    add("first Monday is the 1st", firstMonday, at(2027, 1, 6), at(2027, 2, 1, 2, 30));

    // A start-up trigger has no clock time, so no next run is computed even with a begin date and
    // time set.
    add("start-up has no time", trigger(TriggerKind::AtStartup, QDate(2026, 1, 1), t0230), at(2026, 12, 14), {});
    return cases;
}

} // namespace

TEST(TaskTrigger, NextRunTimes)
{
    for (const NextRunCase &c : nextRunCases()) {
        const auto next = c.Trigger.NextRunAfter(c.After);
        if (!c.Expected.isValid())
            EXPECT_FALSE(next.has_value()) << c.Name << ": " << next->toString(Qt::ISODate).toStdString();
        else
            EXPECT_EQ(next.value_or(QDateTime()), c.Expected)
                << c.Name << ": " << (next ? next->toString(Qt::ISODate).toStdString() : "none");
    }
}

TEST(TaskTrigger, ScheduleTexts)
{
    TaskTrigger monThu = trigger(TriggerKind::Weekly, QDate(2026, 12, 14), QTime(2, 30));
    monThu.DaysOfWeekMask = Mon | Thu;
    EXPECT_EQ(monThu.ScheduleText(), "At 02:30 every Monday and Thursday, starting 12/14/2026");
    monThu.Interval = 2;
    monThu.DaysOfWeekMask = Mon | Thu | Sun;
    // The days are listed Monday first and Sunday last, even though Sunday has the lowest bit.
    EXPECT_EQ(monThu.ScheduleText(), "At 02:30 every 2 weeks on Monday, Thursday and Sunday, starting 12/14/2026");

    TaskTrigger daily = trigger(TriggerKind::Daily, QDate(2026, 1, 2), QTime(23, 5));
    EXPECT_EQ(daily.ScheduleText(), "At 23:05 every day, starting 01/02/2026");
    daily.Interval = 3;
    EXPECT_EQ(daily.ScheduleText(), "At 23:05 every 3 days, starting 01/02/2026");

    EXPECT_EQ(trigger(TriggerKind::Once, QDate(2026, 12, 14), QTime(9, 0)).ScheduleText(), "At 09:00 on 12/14/2026");

    TaskTrigger byDate = trigger(TriggerKind::MonthlyByDate, QDate(2026, 1, 1), QTime(6, 0));
    // Bits 0 and 14 select days 1 and 15.
    byDate.DaysOfMonthMask = 1u | (1u << 14);
    byDate.MonthsMask = Jan | Apr;
    EXPECT_EQ(byDate.ScheduleText(), "At 06:00 on days 1 and 15 of January and April, starting 01/01/2026");

    TaskTrigger lastFriday = trigger(TriggerKind::MonthlyByDayOfWeek, QDate(2026, 1, 1), QTime(6, 0));
    lastFriday.Week = Last;
    lastFriday.DaysOfWeekMask = Fri;
    lastFriday.MonthsMask = AllMonths;
    EXPECT_EQ(lastFriday.ScheduleText(), "At 06:00 on the last Friday of every month, starting 01/01/2026");

    EXPECT_EQ(trigger(TriggerKind::AtStartup, {}, {}).ScheduleText(), "At system start-up");
}

TEST(ScheduledTask, StatusAndNextRunFollowTheTriggers)
{
    ScheduledTask task;
    task.Name = QStringLiteral("nightly");
    const QDateTime now = at(2026, 12, 14, 12);
    // A task with no triggers reports NoValidTriggers.
    EXPECT_EQ(task.Status(now), TaskStatus::NoValidTriggers);

    task.Triggers = {trigger(TriggerKind::Once, QDate(2026, 12, 14), QTime(2, 30))};
    // The only trigger ran once, in the past, so no run remains.
    EXPECT_EQ(task.Status(now), TaskStatus::NoMoreRuns);
    EXPECT_FALSE(task.NextRunTime(now));

    task.Triggers.append(trigger(TriggerKind::Daily, QDate(2026, 12, 1), QTime(1, 0)));
    // The daily 01:00 run of the 14th is before noon, so the next is the 15th; adding this trigger
    // makes the status HasNotRun while LastRunTime is empty.
    EXPECT_EQ(task.NextRunTime(now), at(2026, 12, 15, 1));
    EXPECT_EQ(task.Status(now), TaskStatus::HasNotRun);
    task.LastRunTime = at(2026, 12, 14, 1);
    // Having a last run time turns HasNotRun into Ready.
    EXPECT_EQ(task.Status(now), TaskStatus::Ready);
    task.Running = true;
    // Running takes precedence over Ready, with its text looked up through the status's integer
    // value.
    EXPECT_EQ(StatusText(static_cast<int>(task.Status(now))), "Running");
    task.Running = false;
    task.Disabled = true;
    EXPECT_EQ(task.Status(now), TaskStatus::Disabled);
    // A disabled task has no next run even though its daily trigger would still fire.
    EXPECT_FALSE(task.NextRunTime(now));

    // A round trip through JSON keeps the triggers, the name and the disabled flag.
    const ScheduledTask copy = ScheduledTask::FromJson(task.ToJson());
    EXPECT_EQ(copy.Triggers, task.Triggers);
    EXPECT_EQ(copy.Name, task.Name);
    EXPECT_TRUE(copy.Disabled);
}
