// Base of the wizard's views: the controls of one role, filled without echoing the filling back.
#pragma once

#include "ui/wizard/UNotifyEventMap.h"
#include "util/UObject.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

// A view connects the user's edits of its controls with RegisterEvent. While it fills its
// controls itself it takes those handlers off (DisableEvents ... EnableEvents), so that
// OnChange hears only what the user did. A handler that raises is logged and shown; the page
// stays usable.
class TDataConvertView : public TObject
{
public:
    ~TDataConvertView() override;

    // Set by the owning controller: one notification per user edit.
    std::function<void(QObject *Sender)> OnChange;

    // Connects Signal of Control to Handler (DoChange when none is given) under the key
    // "<control name>.<EventName>".
    template <class TControl, class TSignal>
    void RegisterEvent(TControl *Control, TSignal Signal, const QString &EventName,
                       std::function<void(QObject *)> Handler = {})
    {
        TRegisteredEvent event;
        event.Key = Control->objectName() + QLatin1Char('.') + EventName;
        event.Control = Control;
        event.Handler = Handler ? std::move(Handler) : [this](QObject *sender) { DoChange(sender); };
        event.Connect = [Control, Signal, this](const std::function<void(QObject *)> &handler) {
            return QObject::connect(Control, Signal, Control,
                                    [this, Control, handler]() { Dispatch(handler, Control); });
        };
        event.Connection = event.Connect(event.Handler);
        FEvents.push_back(std::move(event));
    }

    // Takes every registered handler off its control (stored in the event map); nests.
    void DisableEvents();
    // Puts the stored handlers back once every DisableEvents has been matched.
    void EnableEvents();
    bool EventsDisabled() const { return FDisableDepth > 0; }

    // Calls OnChange when it is set.
    void DoChange(QObject *Sender);
    // True when the controls hold values that can be saved; a failing view has told the user.
    virtual bool Validate();

    // A message box over Control's window with Text, then the focus on Control.
    static void ShowMessage(QWidget *Control, const QString &Text);
    // Logs Error at level error and shows it over Parent's window.
    static void ShowError(QWidget *Parent, const QString &Error);

private:
    struct TRegisteredEvent
    {
        QString Key;
        QObject *Control = nullptr;
        std::function<void(QObject *)> Handler;
        std::function<QMetaObject::Connection(const std::function<void(QObject *)> &)> Connect;
        QMetaObject::Connection Connection;
    };

    void Dispatch(const std::function<void(QObject *)> &Handler, QObject *Control);

    std::vector<TRegisteredEvent> FEvents;
    TNotifyEventMap FSavedHandlers;
    int FDisableDepth = 0;
};

// Disables a view's events for one scope: the views' way of filling their controls.
class TEventsDisabler
{
public:
    explicit TEventsDisabler(TDataConvertView &View) : FView(View) { FView.DisableEvents(); }
    ~TEventsDisabler() { FView.EnableEvents(); }
    TEventsDisabler(const TEventsDisabler &) = delete;
    TEventsDisabler &operator=(const TEventsDisabler &) = delete;

private:
    TDataConvertView &FView;
};
