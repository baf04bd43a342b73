// The handlers a view takes off its controls while it fills them.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

// One handler of a control's event, called with the control.
struct TNotifyEventWrapper
{
    std::function<void(QObject *)> Handler;
};

// Key "<control name>.<event name>" to the handler stored under it; the map owns its wrappers.
class TNotifyEventMap
{
public:
    void Store(const QString &Key, std::function<void(QObject *)> Handler);
    // The handler stored under Key; empty when there is none.
    std::function<void(QObject *)> Find(const QString &Key) const;
    void Clear() { FWrappers.clear(); }

private:
    std::map<QString, std::unique_ptr<TNotifyEventWrapper>> FWrappers;
};
