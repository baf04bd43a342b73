#include "ReadAheadThread.h"

#include "ConnectionGate.h"
#include "RowBlock.h"

namespace dbc {

ReadAheadThread::ReadAheadThread()
    : m_thread([this] { run(); })
{
}

ReadAheadThread::~ReadAheadThread()
{
    wait();
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void ReadAheadThread::start(ProviderStatement &statement, ConnectionGate &gate, RowBlock &block, int rows)
{
    if (m_pending)
        return;
    // Lent before the thread hears of the block, so that no other use of the connection can
    // slip in between.
    gate.lend(m_thread.get_id());
    {
        const std::lock_guard lock(m_mutex);
        m_statement = &statement;
        m_gate = &gate;
        m_block = &block;
        m_rows = rows;
        m_requested = true;
    }
    m_pending = true;
    m_changed.notify_all();
}

void ReadAheadThread::wait()
{
    if (!m_pending)
        return;
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_requested; });
    m_pending = false;
}

void ReadAheadThread::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_requested || m_stopping; });
        if (!m_requested)
            return;
        lock.unlock();
        m_block->fill(*m_statement, m_rows);
        m_gate->giveBack();
        lock.lock();
        m_requested = false;
        m_changed.notify_all();
    }
}

} // namespace dbc
