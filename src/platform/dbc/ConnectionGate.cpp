/*
 * The mutex and condition variable come into play only when the connection is lent and given back.
 */
#include "ConnectionGate.h"

namespace dbc {

void ConnectionGate::lend(std::thread::id borrower)
{
    // Another query's thread may still have the connection.
    std::unique_lock lock(m_mutex);
    m_returned.wait(lock, [this] { return !m_lent.load(std::memory_order_relaxed); });
    m_borrower.store(borrower, std::memory_order_relaxed);
    // The borrower is stored before the release store, so an enter() that sees the lent flag also
    // sees the borrower.
    m_lent.store(true, std::memory_order_release);
}

void ConnectionGate::giveBack()
{
    {
        const std::lock_guard lock(m_mutex);
        m_lent.store(false, std::memory_order_release);
    }
    m_returned.notify_all();
}

void ConnectionGate::waitForReturn() const
{
    std::unique_lock lock(m_mutex);
    m_returned.wait(lock, [this] { return !m_lent.load(std::memory_order_acquire); });
}

} // namespace dbc
