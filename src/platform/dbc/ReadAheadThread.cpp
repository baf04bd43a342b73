#include "ReadAheadThread.h"

#include "ConnectionGate.h"
#include "RowBlock.h"

namespace dbc {

namespace {

// A block read ahead holds whole fetches until it has this many rows or bytes of text and binary
// values: waking the thread takes the kernel long enough that a block of one fetch of a few
// dozen rows costs more than it saves, while blocks of large values stay small in memory.
constexpr size_t BlockRows = 1024;
constexpr qsizetype BlockBytes = 1024 * 1024;

} // namespace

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

void ReadAheadThread::start(ProviderStatement &statement, ConnectionGate &gate, RowBlock &block, int chunkRows)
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
        m_chunkRows = chunkRows;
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
        m_block->fill(*m_statement, m_chunkRows, BlockRows, BlockBytes);
        m_gate->giveBack();
        lock.lock();
        m_requested = false;
        m_changed.notify_all();
    }
}

} // namespace dbc
