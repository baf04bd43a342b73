// The four trigger detail panels that the new-task wizard and the properties dialog share.
#pragma once

#include "platform/scheduler/TaskTrigger.h"

#include <QWidget>

#include <memory>

class QCheckBox;

namespace Ui {
class TTriggerPanels;
}

/// One page per calendar trigger kind: `pnlOneTimeOnly`, `pnlDaily`, `pnlWeekly`, `pnlMonthly`
/// (monthly by date and by day of week share the last). The day and month boxes carry their mask
/// bits in the dynamic property "tag". Every picker starts at the moment the panels are made and
/// every spin edit at 1. Event kinds have no panel.
class TTriggerPanels : public QWidget
{
    Q_OBJECT
public:
    explicit TTriggerPanels(QWidget *parent = nullptr);
    ~TTriggerPanels() override;

    /// Brings the panel of Kind to the front (the monthly one for both monthly kinds).
    void ShowKind(scheduler::TriggerKind Kind);
    /// The monthly kind that the monthly panel describes now ("T&he" checked: by day of week).
    scheduler::TriggerKind MonthlyKind() const;
    /// Whether the panel of Kind describes a trigger that can run: a weekly one needs a day, a
    /// monthly one a month.
    bool IsComplete(scheduler::TriggerKind Kind) const;
    /// Trigger with Kind and the details of its panel.
    void WriteTo(scheduler::TaskTrigger &Trigger) const;
    /// Sets the panel of Trigger's kind from it.
    void ReadFrom(const scheduler::TaskTrigger &Trigger);

signals:
    /// Any detail changed (a box ticked, a radio button chosen).
    void Changed();

private:
    static int Mask(const QList<QCheckBox *> &Boxes);
    static void SetMask(const QList<QCheckBox *> &Boxes, int Mask);

    std::unique_ptr<Ui::TTriggerPanels> ui;
    QList<QCheckBox *> FDayBoxes, FMonthBoxes;
};
