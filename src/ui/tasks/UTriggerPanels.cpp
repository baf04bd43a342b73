/*
 * Keeps the detail widgets of the calendar trigger kinds on one stacked widget and converts
 * between them and a TaskTrigger. WriteTo copies the panel of the trigger's kind into the trigger,
 * while ReadFrom fills that panel from the trigger and then shows it. Day and month check boxes
 * become bit masks through each box's "tag" property, so the mask layout is whatever the form
 * gives the tags. Every box toggle and radio change emits Changed, so the owner can check
 * IsComplete again.
 */
#include "ui/tasks/UTriggerPanels.h"

#include "ui_UTriggerPanels.h"

using scheduler::TaskTrigger;
using scheduler::TriggerKind;

namespace {

// Turns a combo box index into a one-bit mask, for example Bit(2) = 4.
int Bit(int Index)
{
    return 1 << Index;
}

// Finds the lowest set bit, for example 8 gives 3; an empty mask also gives 0, so it reads as the
// first entry.
int FirstBit(quint32 Mask)
{
    for (int i = 0; i < 32; ++i)
        if (Mask & (1u << i))
            return i;
    return 0;
}

} // namespace

TTriggerPanels::TTriggerPanels(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TTriggerPanels>())
{
    ui->setupUi(this);
    // Every picker starts at the moment the panels are made.
    const QDateTime now = QDateTime::currentDateTime();
    for (QTimeEdit *time : {ui->dtpOnceTime, ui->dtpDailyTime, ui->dtpWeeklyTime, ui->dtpMonthlyTime})
        time->setTime(now.time());
    // Only the once and daily panels have a date, since WriteTo dates weekly and monthly triggers
    // today.
    for (QDateEdit *date : {ui->dtpOnceDate, ui->dtpDailyDate})
        date->setDate(now.date());
    // Monday first as people read a week; the tags are the scheduler's bits (Sunday 1).
    FDayBoxes = {ui->ckbMonday, ui->ckbTuesday, ui->ckbWednesday, ui->ckbThursday,
                 ui->ckbFriday, ui->ckbSaturday, ui->ckbSunday};
    FMonthBoxes = {ui->ckbJan, ui->ckbFeb, ui->ckbMar, ui->ckbApr, ui->ckbMay, ui->ckbJun,
                   ui->ckbJul, ui->ckbAug, ui->ckbSep, ui->ckbOct, ui->ckbNov, ui->ckbDec};
    for (QCheckBox *box : FDayBoxes + FMonthBoxes)
        connect(box, &QCheckBox::toggled, this, &TTriggerPanels::Changed);
    // The spin edit for N days can be edited only while "every N days" is chosen.
    connect(ui->rbEveryNDays, &QRadioButton::toggled, ui->speDays, &QWidget::setEnabled);
    connect(ui->rbEveryNDays, &QRadioButton::toggled, this, &TTriggerPanels::Changed);
    // Toggled fires when the button is turned on and also when it is turned off, so choosing
    // either monthly mode switches the week and day combos against the day-of-month spin.
    connect(ui->rbThe, &QRadioButton::toggled, this, [this](bool on) {
        ui->cbWhichWeek->setEnabled(on);
        ui->cbDaysOfTheWeek->setEnabled(on);
        ui->speDay->setEnabled(!on);
        emit Changed();
    });
}

TTriggerPanels::~TTriggerPanels() = default;

void TTriggerPanels::ShowKind(TriggerKind Kind)
{
    switch (Kind) {
    case TriggerKind::Once: ui->pcTriggers->setCurrentWidget(ui->pnlOneTimeOnly); break;
    case TriggerKind::Daily: ui->pcTriggers->setCurrentWidget(ui->pnlDaily); break;
    case TriggerKind::Weekly: ui->pcTriggers->setCurrentWidget(ui->pnlWeekly); break;
    case TriggerKind::MonthlyByDate:
    case TriggerKind::MonthlyByDayOfWeek: ui->pcTriggers->setCurrentWidget(ui->pnlMonthly); break;
    // Event kinds have no panel and leave the current one showing.
    default: break;
    }
}

TriggerKind TTriggerPanels::MonthlyKind() const
{
    return ui->rbThe->isChecked() ? TriggerKind::MonthlyByDayOfWeek : TriggerKind::MonthlyByDate;
}

bool TTriggerPanels::IsComplete(TriggerKind Kind) const
{
    if (Kind == TriggerKind::Weekly)
        return Mask(FDayBoxes) != 0;
    if (Kind == TriggerKind::MonthlyByDate || Kind == TriggerKind::MonthlyByDayOfWeek)
        return Mask(FMonthBoxes) != 0;
    // Once and daily panels always describe a trigger that can run.
    return true;
}

int TTriggerPanels::Mask(const QList<QCheckBox *> &Boxes)
{
    // The result is an OR of the tags of the checked boxes, for example tags 2 and 8 give 10; a
    // box without a tag adds 0.
    int mask = 0;
    for (const QCheckBox *box : Boxes)
        if (box->isChecked())
            mask |= box->property("tag").toInt();
    return mask;
}

void TTriggerPanels::SetMask(const QList<QCheckBox *> &Boxes, int Mask)
{
    // A box is checked when any of its tag bits is set in Mask.
    for (QCheckBox *box : Boxes)
        box->setChecked(Mask & box->property("tag").toInt());
}

void TTriggerPanels::WriteTo(TaskTrigger &Trigger) const
{
    // Weekly and monthly panels have no date picker and begin today.
    const QDate today = QDate::currentDate();
    switch (Trigger.Kind) {
    case TriggerKind::Once:
        Trigger.StartTime = ui->dtpOnceTime->time();
        Trigger.BeginDate = ui->dtpOnceDate->date();
        break;
    case TriggerKind::Daily:
        Trigger.StartTime = ui->dtpDailyTime->time();
        Trigger.BeginDate = ui->dtpDailyDate->date();
        // "Every day" is stored as an interval of 1, otherwise the spin value is used.
        Trigger.Interval = ui->rbEveryDay->isChecked() ? 1 : ui->speDays->value();
        break;
    case TriggerKind::Weekly:
        Trigger.StartTime = ui->dtpWeeklyTime->time();
        Trigger.BeginDate = today;
        Trigger.Interval = ui->speWeeks->value();
        Trigger.DaysOfWeekMask = Mask(FDayBoxes);
        break;
    case TriggerKind::MonthlyByDate:
        Trigger.StartTime = ui->dtpMonthlyTime->time();
        Trigger.BeginDate = today;
        // Day n sets bit n-1, for example day 1 gives 1 and day 15 gives 1 << 14; only one day can
        // be chosen.
        Trigger.DaysOfMonthMask = 1u << (ui->speDay->value() - 1);
        Trigger.MonthsMask = Mask(FMonthBoxes);
        break;
    case TriggerKind::MonthlyByDayOfWeek:
        Trigger.StartTime = ui->dtpMonthlyTime->time();
        Trigger.BeginDate = today;
        // Week numbers are 1-based, while the combo index is 0-based.
        Trigger.Week = ui->cbWhichWeek->currentIndex() + 1;
        Trigger.DaysOfWeekMask = Bit(ui->cbDaysOfTheWeek->currentIndex());
        Trigger.MonthsMask = Mask(FMonthBoxes);
        break;
    default:
        break;
    }
}

void TTriggerPanels::ReadFrom(const TaskTrigger &Trigger)
{
    switch (Trigger.Kind) {
    case TriggerKind::Once:
        ui->dtpOnceTime->setTime(Trigger.StartTime);
        ui->dtpOnceDate->setDate(Trigger.BeginDate);
        break;
    case TriggerKind::Daily:
        ui->dtpDailyTime->setTime(Trigger.StartTime);
        ui->dtpDailyDate->setDate(Trigger.BeginDate);
        (Trigger.Interval > 1 ? ui->rbEveryNDays : ui->rbEveryDay)->setChecked(true);
        ui->speDays->setValue(Trigger.Interval);
        break;
    case TriggerKind::Weekly:
        ui->dtpWeeklyTime->setTime(Trigger.StartTime);
        ui->speWeeks->setValue(Trigger.Interval);
        SetMask(FDayBoxes, Trigger.DaysOfWeekMask);
        break;
    case TriggerKind::MonthlyByDate:
        ui->dtpMonthlyTime->setTime(Trigger.StartTime);
        ui->rbDay->setChecked(true);
        // Only the lowest day survives, for example a mask with days 5 and 20 shows 5.
        ui->speDay->setValue(FirstBit(Trigger.DaysOfMonthMask) + 1);
        SetMask(FMonthBoxes, Trigger.MonthsMask);
        break;
    case TriggerKind::MonthlyByDayOfWeek:
        ui->dtpMonthlyTime->setTime(Trigger.StartTime);
        ui->rbThe->setChecked(true);
        // The week is clamped to the five combo entries, for example week 0 shows index 0 and week
        // 7 shows index 4.
        ui->cbWhichWeek->setCurrentIndex(qBound(0, Trigger.Week - 1, 4));
        ui->cbDaysOfTheWeek->setCurrentIndex(FirstBit(static_cast<quint32>(Trigger.DaysOfWeekMask)));
        SetMask(FMonthBoxes, Trigger.MonthsMask);
        break;
    default:
        break;
    }
    // The panel is brought to the front after it is filled.
    ShowKind(Trigger.Kind);
}
