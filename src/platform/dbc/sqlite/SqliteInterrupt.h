// Stopping the statement another thread steps on a SQLite database.
#pragma once

#include "SqliteApi.h"

#include <QtGlobal>

#include <atomic>

namespace dbc {

/// Lets one thread stop the statement step another thread is in on the same database, for a
/// window whose worker runs a statement the user cancels.
///
/// Not sqlite3_interrupt(): that fails every statement of the connection that is active (an open
/// query whose rows a grid reads on demand counts, although nothing is being read) and stays in
/// force until all of them have ended, so one Stop would break the next fetch of every other
/// window on the database and every statement until then. Instead a progress handler, which
/// SQLite calls on the stepping thread every few hundred instructions, fails the step
/// (SQLITE_INTERRUPT, "interrupted") only when it began before the latest interrupt(). Steps
/// begun afterwards, and steps not marked with a `Step`, run normally.
class SqliteInterrupt
{
public:
    /// Installs the progress handler on db, which must outlive this object.
    SqliteInterrupt(const SqliteApi &api, sqlite3 *db);
    SqliteInterrupt(const SqliteInterrupt &) = delete;
    SqliteInterrupt &operator=(const SqliteInterrupt &) = delete;

    /// Fails the marked steps under way now; safe from any thread.
    void interrupt() noexcept { m_interruptions.fetch_add(1, std::memory_order_relaxed); }

    /// Marks the step this thread takes while it lives as one that interrupt() stops.
    class Step
    {
    public:
        explicit Step(const SqliteInterrupt *interrupt);
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        const SqliteInterrupt *m_previous;
        quint64 m_previousStart;
    };

private:
    static int progress(void *self);

    std::atomic<quint64> m_interruptions{0};
};

} // namespace dbc
