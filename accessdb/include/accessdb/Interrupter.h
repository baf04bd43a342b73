// Stopping statements under way from another thread.
#pragma once

#include <accessdb/Error.h>

#include <atomic>
#include <cstdint>

namespace accessdb {

/// Lets one thread stop the statements another thread is running, as a window's Stop button
/// stops the statement its worker runs.
///
/// A statement planned with an interrupter (SqlTarget::interrupter) watches it while it reads
/// rows: Statement::execute(), Statement::query() and the next() of the result set query()
/// returned each check it between rows, and a call that is under way when interrupt() is called
/// throws InterruptedError within a few rows. Only calls under way are stopped: a call that
/// starts after interrupt() has returned runs normally, so one interrupter serves every later
/// statement, and an open result set that is not being read when interrupt() comes keeps its
/// rows. (A caller that may interrupt just before the worker starts its call should repeat
/// interrupt() until the worker has answered.)
///
/// An interrupted statement changes nothing: execute() throws before the writer takes any of
/// its rows, or from inside an all-or-nothing change that the writer then takes back, so the
/// transaction is as it was before the call and may go on or be committed. Row-by-row work of
/// the writer itself (storing the changes an UPDATE computed, building an index) is not
/// interrupted; it is bounded by the rows already chosen.
///
/// interrupt() is safe to call from any thread at any time, also while no statement runs. The
/// interrupter must outlive the statements that watch it.
class Interrupter {
public:
    /// Stops every watching call under way on any thread.
    void interrupt() noexcept { interruptions_.fetch_add(1, std::memory_order_relaxed); }
    /// How many times interrupt() was called; a call notes it when it starts and is stopped when
    /// it changes.
    std::uint64_t interruptions() const noexcept { return interruptions_.load(std::memory_order_relaxed); }

private:
    std::atomic<std::uint64_t> interruptions_{0};
};

/// Thrown by a statement call that an Interrupter stopped. The message is "the statement was
/// interrupted".
class InterruptedError : public Error {
public:
    InterruptedError() : Error("the statement was interrupted") {}
};

} // namespace accessdb
