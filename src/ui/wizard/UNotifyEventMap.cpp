/*
 * Stores and looks up control event handlers by key, each handler held in a wrapper that the map
 * owns.
 */
#include "ui/wizard/UNotifyEventMap.h"

void TNotifyEventMap::Store(const QString &Key, std::function<void(QObject *)> Handler)
{
    auto wrapper = std::make_unique<TNotifyEventWrapper>();
    wrapper->Handler = std::move(Handler);
    // Storing under a key that is already present replaces and frees the earlier wrapper.
    FWrappers[Key] = std::move(wrapper);
}

std::function<void(QObject *)> TNotifyEventMap::Find(const QString &Key) const
{
    const auto found = FWrappers.find(Key);
    return found == FWrappers.end() ? std::function<void(QObject *)>() : found->second->Handler;
}
