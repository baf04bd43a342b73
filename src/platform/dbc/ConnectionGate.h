// Lets one other thread use a connection for a while.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace dbc {

/// A connection whose library takes no locks of its own may still be used by a second thread
/// for a while: the thread that owns it lends it, and until the borrower gives it back every
/// use from any other thread waits. A provider calls `enter()` before each use of its
/// connection; while nothing is lent that costs one atomic read.
class ConnectionGate
{
public:
    ConnectionGate() = default;
    ConnectionGate(const ConnectionGate &) = delete;
    ConnectionGate &operator=(const ConnectionGate &) = delete;

    /// Called by the owning thread: once the connection is back from any earlier borrower, only
    /// `borrower` may use it.
    void lend(std::thread::id borrower);
    /// Called by the borrower when it is done with the connection; wakes the waiting threads.
    void giveBack();
    /// Returns once the calling thread may use the connection.
    void enter() const
    {
        if (m_lent.load(std::memory_order_acquire) && m_borrower.load(std::memory_order_relaxed) != std::this_thread::get_id())
            waitForReturn();
    }

private:
    void waitForReturn() const;

    std::atomic<bool> m_lent{false};
    std::atomic<std::thread::id> m_borrower{};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_returned;
};

} // namespace dbc
