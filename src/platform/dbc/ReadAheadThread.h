// A thread that reads a query's next block of rows while the query's own thread uses the last.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace dbc {

class ConnectionGate;
class ProviderStatement;
struct RowBlock;

/// One thread that reads blocks of rows for one query, one block at a time, for as long as the
/// query lives. It borrows the statement's connection through the connection's gate while it
/// reads a block, so that nothing else uses the connection meanwhile.
///
/// Only the thread that owns the query calls its functions.
class ReadAheadThread
{
public:
    ReadAheadThread();
    /// Waits for the block being read and ends the thread.
    ~ReadAheadThread();
    ReadAheadThread(const ReadAheadThread &) = delete;
    ReadAheadThread &operator=(const ReadAheadThread &) = delete;

    /// Starts reading rows of `statement` into `block` in chunks of `chunkRows` rows (see
    /// `RowBlock::fill`), when no block is being read. The caller leaves the block and the
    /// statement alone until `wait()` has returned; any other use of the connection waits at
    /// the gate.
    void start(ProviderStatement &statement, ConnectionGate &gate, RowBlock &block, int chunkRows);
    /// True from `start()` until `wait()`.
    bool pending() const { return m_pending; }
    /// Returns once the block started last is read; at once when none is pending.
    void wait();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    // The block asked for; the thread clears m_requested when it has read it.
    ProviderStatement *m_statement = nullptr;
    ConnectionGate *m_gate = nullptr;
    RowBlock *m_block = nullptr;
    int m_chunkRows = 0;
    bool m_requested = false;
    bool m_stopping = false;
    bool m_pending = false; ///< the owning thread's view: started and not waited for yet
    std::thread m_thread; ///< last, so that it starts once everything it reads is there
};

} // namespace dbc
