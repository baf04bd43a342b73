#include "ui/tasks/UTriggerPanels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

using scheduler::TaskTrigger;
using scheduler::TriggerKind;

namespace {

const char *const kHeader = "Select the time and day you want this task to start.";

QWidget *MakePanel(const QString &Name, QVBoxLayout *&Layout)
{
    auto *panel = new QWidget;
    panel->setObjectName(Name);
    Layout = new QVBoxLayout(panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(new QLabel(QString::fromLatin1(kHeader)));
    return panel;
}

template <typename T> T *Named(T *Widget, const QString &Name)
{
    Widget->setObjectName(Name);
    return Widget;
}

QTimeEdit *TimeEdit(const QString &Name)
{
    auto *edit = Named(new QTimeEdit(QTime::currentTime()), Name);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    return edit;
}

QDateEdit *DateEdit(const QString &Name)
{
    auto *edit = Named(new QDateEdit(QDate::currentDate()), Name);
    edit->setCalendarPopup(true);
    return edit;
}

QSpinBox *Spin(const QString &Name, int Max, const QString &AccessibleName)
{
    auto *spin = Named(new QSpinBox, Name);
    spin->setRange(1, Max);
    spin->setValue(1);
    spin->setAccessibleName(AccessibleName);
    return spin;
}

QFormLayout *NewForm()
{
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return form;
}

// A form row whose label is the buddy (and so the accessible name) of its field.
void Row(QFormLayout *Form, const QString &Caption, QWidget *Field)
{
    auto *label = new QLabel(Caption);
    label->setBuddy(Field);
    Form->addRow(label, Field);
}

int Bit(int Index)
{
    return 1 << Index;
}

int FirstBit(quint32 Mask)
{
    for (int i = 0; i < 32; ++i)
        if (Mask & (1u << i))
            return i;
    return 0;
}

} // namespace

TTriggerPanels::TTriggerPanels(QWidget *parent) : QStackedWidget(parent)
{
    addWidget(FOnce = MakeOnce());
    addWidget(FDaily = MakeDaily());
    addWidget(FWeekly = MakeWeekly());
    addWidget(FMonthly = MakeMonthly());
}

QWidget *TTriggerPanels::MakeOnce()
{
    QVBoxLayout *layout = nullptr;
    QWidget *panel = MakePanel(QStringLiteral("pnlOneTimeOnly"), layout);
    auto *form = NewForm();
    Row(form, QStringLiteral("Start &time:"), FOnceTime = TimeEdit(QStringLiteral("dtpOnceTime")));
    Row(form, QStringLiteral("Start &date:"), FOnceDate = DateEdit(QStringLiteral("dtpOnceDate")));
    layout->addLayout(form);
    layout->addStretch();
    return panel;
}

QWidget *TTriggerPanels::MakeDaily()
{
    QVBoxLayout *layout = nullptr;
    QWidget *panel = MakePanel(QStringLiteral("pnlDaily"), layout);
    auto *form = NewForm();
    Row(form, QStringLiteral("Start &time:"), FDailyTime = TimeEdit(QStringLiteral("dtpDailyTime")));
    FEveryDay = Named(new QRadioButton(QStringLiteral("Every d&ay")), QStringLiteral("rbEveryDay"));
    FEveryDay->setChecked(true);
    FEveryNDays = Named(new QRadioButton(QStringLiteral("&Every")), QStringLiteral("rbEveryNDays"));
    FDays = Spin(QStringLiteral("speDays"), 255, QStringLiteral("Days between runs"));
    FDays->setEnabled(false);
    auto *every = new QHBoxLayout;
    every->addWidget(FEveryNDays);
    every->addWidget(FDays);
    every->addWidget(new QLabel(QStringLiteral("days")));
    every->addStretch();
    form->addRow(FEveryDay);
    form->addRow(every);
    Row(form, QStringLiteral("Start &date:"), FDailyDate = DateEdit(QStringLiteral("dtpDailyDate")));
    layout->addLayout(form);
    layout->addStretch();
    connect(FEveryNDays, &QRadioButton::toggled, FDays, &QWidget::setEnabled);
    connect(FEveryNDays, &QRadioButton::toggled, this, &TTriggerPanels::Changed);
    return panel;
}

QCheckBox *TTriggerPanels::MaskBox(const QString &Name, const QString &Caption, int Bit)
{
    auto *box = Named(new QCheckBox(Caption), Name);
    box->setProperty("tag", Bit);
    connect(box, &QCheckBox::toggled, this, &TTriggerPanels::Changed);
    return box;
}

QWidget *TTriggerPanels::MakeWeekly()
{
    QVBoxLayout *layout = nullptr;
    QWidget *panel = MakePanel(QStringLiteral("pnlWeekly"), layout);
    auto *form = NewForm();
    Row(form, QStringLiteral("Start &time:"), FWeeklyTime = TimeEdit(QStringLiteral("dtpWeeklyTime")));
    FWeeks = Spin(QStringLiteral("speWeeks"), 52, QStringLiteral("Weeks between runs"));
    auto *every = new QHBoxLayout;
    every->addWidget(new QLabel(QStringLiteral("Every")));
    every->addWidget(FWeeks);
    every->addWidget(new QLabel(QStringLiteral("weeks")));
    every->addStretch();
    form->addRow(every);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Select the week day below:")));
    // Monday first as people read a week; the tags are the scheduler's bits (Sunday 1).
    const struct { const char *name, *caption; int bit; } days[] = {
        {"ckbMonday", "&Monday", 2},     {"ckbTuesday", "&Tuesday", 4}, {"ckbWednesday", "&Wednesday", 8},
        {"ckbThursday", "T&hursday", 16}, {"ckbFriday", "&Friday", 32}, {"ckbSaturday", "&Saturday", 64},
        {"ckbSunday", "S&unday", 1}};
    auto *grid = new QGridLayout;
    int i = 0;
    for (const auto &day : days) {
        QCheckBox *box = MaskBox(QString::fromLatin1(day.name), QString::fromLatin1(day.caption), day.bit);
        FDayBoxes << box;
        grid->addWidget(box, i / 4, i % 4);
        ++i;
    }
    layout->addLayout(grid);
    layout->addStretch();
    return panel;
}

QWidget *TTriggerPanels::MakeMonthly()
{
    QVBoxLayout *layout = nullptr;
    QWidget *panel = MakePanel(QStringLiteral("pnlMonthly"), layout);
    auto *form = NewForm();
    Row(form, QStringLiteral("Start &time:"), FMonthlyTime = TimeEdit(QStringLiteral("dtpMonthlyTime")));
    layout->addLayout(form);
    FDayOfMonth = Named(new QRadioButton(QStringLiteral("&Day")), QStringLiteral("rbDay"));
    FDayOfMonth->setChecked(true);
    FDay = Spin(QStringLiteral("speDay"), 31, QStringLiteral("Day of the month"));
    FWeekdayOfMonth = Named(new QRadioButton(QStringLiteral("T&he")), QStringLiteral("rbThe"));
    FWhichWeek = Named(new QComboBox, QStringLiteral("cbWhichWeek"));
    FWhichWeek->addItems({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third"),
                          QStringLiteral("Forth"), QStringLiteral("Last")});
    FWhichWeek->setAccessibleName(QStringLiteral("Week of the month"));
    FDaysOfTheWeek = Named(new QComboBox, QStringLiteral("cbDaysOfTheWeek"));
    FDaysOfTheWeek->addItems({QStringLiteral("Sunday"), QStringLiteral("Monday"), QStringLiteral("Tuesday"),
                              QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
                              QStringLiteral("Saturday")});
    FDaysOfTheWeek->setAccessibleName(QStringLiteral("Day of the week"));
    FWhichWeek->setEnabled(false);
    FDaysOfTheWeek->setEnabled(false);
    auto *which = new QHBoxLayout;
    which->addWidget(FDayOfMonth);
    which->addWidget(FDay);
    which->addSpacing(12);
    which->addWidget(FWeekdayOfMonth);
    which->addWidget(FWhichWeek);
    which->addWidget(FDaysOfTheWeek);
    which->addStretch();
    layout->addLayout(which);
    layout->addWidget(new QLabel(QStringLiteral("of the month(s):")));
    const char *const months[][2] = {{"ckbJan", "&Jan"}, {"ckbFeb", "&Feb"}, {"ckbMar", "&Mar"}, {"ckbApr", "&Apr"},
                                     {"ckbMay", "Ma&y"}, {"ckbJun", "J&un"}, {"ckbJul", "Ju&l"}, {"ckbAug", "A&ug"},
                                     {"ckbSep", "&Sep"}, {"ckbOct", "&Oct"}, {"ckbNov", "&Nov"}, {"ckbDec", "D&ec"}};
    auto *grid = new QGridLayout;
    for (int m = 0; m < 12; ++m) {
        QCheckBox *box = MaskBox(QString::fromLatin1(months[m][0]), QString::fromLatin1(months[m][1]), Bit(m));
        FMonthBoxes << box;
        grid->addWidget(box, m / 6, m % 6);
    }
    layout->addLayout(grid);
    layout->addStretch();
    connect(FWeekdayOfMonth, &QRadioButton::toggled, this, [this](bool on) {
        FWhichWeek->setEnabled(on);
        FDaysOfTheWeek->setEnabled(on);
        FDay->setEnabled(!on);
        emit Changed();
    });
    return panel;
}

void TTriggerPanels::ShowKind(TriggerKind Kind)
{
    switch (Kind) {
    case TriggerKind::Once: setCurrentWidget(FOnce); break;
    case TriggerKind::Daily: setCurrentWidget(FDaily); break;
    case TriggerKind::Weekly: setCurrentWidget(FWeekly); break;
    case TriggerKind::MonthlyByDate:
    case TriggerKind::MonthlyByDayOfWeek: setCurrentWidget(FMonthly); break;
    default: break;
    }
}

TriggerKind TTriggerPanels::MonthlyKind() const
{
    return FWeekdayOfMonth->isChecked() ? TriggerKind::MonthlyByDayOfWeek : TriggerKind::MonthlyByDate;
}

bool TTriggerPanels::IsComplete(TriggerKind Kind) const
{
    if (Kind == TriggerKind::Weekly)
        return Mask(FDayBoxes) != 0;
    if (Kind == TriggerKind::MonthlyByDate || Kind == TriggerKind::MonthlyByDayOfWeek)
        return Mask(FMonthBoxes) != 0;
    return true;
}

int TTriggerPanels::Mask(const QList<QCheckBox *> &Boxes)
{
    int mask = 0;
    for (const QCheckBox *box : Boxes)
        if (box->isChecked())
            mask |= box->property("tag").toInt();
    return mask;
}

void TTriggerPanels::SetMask(const QList<QCheckBox *> &Boxes, int Mask)
{
    for (QCheckBox *box : Boxes)
        box->setChecked(Mask & box->property("tag").toInt());
}

void TTriggerPanels::WriteTo(TaskTrigger &Trigger) const
{
    const QDate today = QDate::currentDate();
    switch (Trigger.Kind) {
    case TriggerKind::Once:
        Trigger.StartTime = FOnceTime->time();
        Trigger.BeginDate = FOnceDate->date();
        break;
    case TriggerKind::Daily:
        Trigger.StartTime = FDailyTime->time();
        Trigger.BeginDate = FDailyDate->date();
        Trigger.Interval = FEveryDay->isChecked() ? 1 : FDays->value();
        break;
    case TriggerKind::Weekly:
        Trigger.StartTime = FWeeklyTime->time();
        Trigger.BeginDate = today;
        Trigger.Interval = FWeeks->value();
        Trigger.DaysOfWeekMask = Mask(FDayBoxes);
        break;
    case TriggerKind::MonthlyByDate:
        Trigger.StartTime = FMonthlyTime->time();
        Trigger.BeginDate = today;
        Trigger.DaysOfMonthMask = 1u << (FDay->value() - 1);
        Trigger.MonthsMask = Mask(FMonthBoxes);
        break;
    case TriggerKind::MonthlyByDayOfWeek:
        Trigger.StartTime = FMonthlyTime->time();
        Trigger.BeginDate = today;
        Trigger.Week = FWhichWeek->currentIndex() + 1;
        Trigger.DaysOfWeekMask = Bit(FDaysOfTheWeek->currentIndex());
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
        FOnceTime->setTime(Trigger.StartTime);
        FOnceDate->setDate(Trigger.BeginDate);
        break;
    case TriggerKind::Daily:
        FDailyTime->setTime(Trigger.StartTime);
        FDailyDate->setDate(Trigger.BeginDate);
        (Trigger.Interval > 1 ? FEveryNDays : FEveryDay)->setChecked(true);
        FDays->setValue(Trigger.Interval);
        break;
    case TriggerKind::Weekly:
        FWeeklyTime->setTime(Trigger.StartTime);
        FWeeks->setValue(Trigger.Interval);
        SetMask(FDayBoxes, Trigger.DaysOfWeekMask);
        break;
    case TriggerKind::MonthlyByDate:
        FMonthlyTime->setTime(Trigger.StartTime);
        FDayOfMonth->setChecked(true);
        FDay->setValue(FirstBit(Trigger.DaysOfMonthMask) + 1);
        SetMask(FMonthBoxes, Trigger.MonthsMask);
        break;
    case TriggerKind::MonthlyByDayOfWeek:
        FMonthlyTime->setTime(Trigger.StartTime);
        FWeekdayOfMonth->setChecked(true);
        FWhichWeek->setCurrentIndex(qBound(0, Trigger.Week - 1, 4));
        FDaysOfTheWeek->setCurrentIndex(FirstBit(static_cast<quint32>(Trigger.DaysOfWeekMask)));
        SetMask(FMonthBoxes, Trigger.MonthsMask);
        break;
    default:
        break;
    }
    ShowKind(Trigger.Kind);
}
