// A database file open for writing, changed page by page under a rollback journal.
#pragma once

#include "storage/BackgroundTask.h"
#include "storage/FreePageMap.h"
#include "storage/PosixFile.h"
#include "storage/RollbackJournal.h"
#include "storage/SavepointLog.h"
#include "storage/WritablePages.h"
#include "storage/WriterLock.h"

#include <accessdb/Database.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace accessdb {

/// How much of a file JournaledPageFile keeps in memory.
struct PageMemoryLimits {
    /// changed pages kept before writing early, besides the WritablePages::heldPages handed out last
    std::size_t changedBytes = std::size_t(64) << 20;
    std::size_t cachedPages = 4096; ///< unchanged pages kept for reading
    /// savepoint copies of pages kept in memory; more go to a scratch file beside the database
    std::size_t savepointBytes = std::size_t(32) << 20;
};

/// The writer's page store over the real file. Changed pages stay in memory until commit; the
/// first change of a page that exists on disk keeps its original in the journal. Commit flushes
/// the journal, writes the changed pages, flushes the file, zeroes the journal's header and
/// flushes that (three flushes).
/// When the changed pages outgrow the memory budget they are written early, after their
/// originals are flushed to the journal, so memory stays bounded in any transaction.
///
/// commitInBackground() takes a copy of what the commit writes and hands the same steps to a
/// thread of the store's own, while the next transaction goes on in memory. Whatever would touch
/// the files (reading a page not in memory, writing early, the next commit or rollback, closing)
/// waits for that flush first, so the journal's file never holds the next transaction's records
/// before the flush made it cold. A flush that failed is reported by the call that waits for it;
/// from then on the store refuses every change and leaves the journal for the next opening.
///
/// Opening takes the writer lock and first plays back a journal left by a writer that died, so
/// nothing ever reads a half-committed file through this class.
class JournaledPageFile final : public WritablePages {
public:
    using Limits = PageMemoryLimits;

    /// Opens a Jet 4 or ACE database for writing. Throws accessdb::Error when the file is in use
    /// by another writer, is not an Access database, is an Access 97 file or is encrypted.
    explicit JournaledPageFile(const std::filesystem::path &path, Limits limits = Limits{});
    /// Opens the database under a writer lock the caller took on it already (as WriterLock names
    /// it for the file's version), so that no other writer gets in between: creating a file and
    /// opening it is then one step for other writers.
    JournaledPageFile(const std::filesystem::path &path, std::unique_ptr<WriterLock> heldLock, Limits limits = Limits{});
    /// Forgets an open transaction's changes.
    ~JournaledPageFile() override;

    /// Restores the last committed state of a database whose writer died, when its journal is
    /// hot; true when it did. Takes the writer lock for the time it needs.
    static bool recover(const std::filesystem::path &path);

    const DatabaseInfo &info() const { return info_; }

    const Format &format() const override { return *info_.format; }
    std::uint32_t pageCount() const override { return pageCount_; }
    PageData page(std::uint32_t number) override;
    const std::string &path() const override { return name_; }

    MutablePage modify(std::uint32_t number) override;
    std::uint32_t allocate() override;
    void release(std::uint32_t number) override;
    std::size_t savepoint() override;
    void rollbackTo(std::size_t savepoint) override;
    void releaseSavepoint(std::size_t savepoint) override;
    void commit() override;
    void commitInBackground() override;
    void rollback() override;

private:
    struct Entry {
        MutablePage data;
        bool changed = false;
        std::list<std::uint32_t>::iterator recency; // valid while unchanged
    };

    Entry &load(std::uint32_t number);
    MutablePage readFromDisk(std::uint32_t number) const;
    std::vector<std::uint8_t> diskBytes(std::uint32_t number, const std::vector<std::uint8_t> &page) const;
    void markChanged(std::uint32_t number, Entry &entry);
    void keepOriginal(std::uint32_t number, const Entry &entry);
    void put(std::uint32_t number, MutablePage data);
    void forget(std::uint32_t number);
    void evictUnchanged(std::size_t keep);
    void handOut(std::uint32_t number);
    using RunSink = std::function<void(std::uint32_t first, std::vector<std::uint8_t> &run)>;
    void takeChangedRuns(bool keepHandedOut, const RunSink &sink);
    void writeChangedPages(bool keepHandedOut);
    std::vector<std::uint32_t> takeChangedPages();
    void spillIfNeeded();
    void dropPagesFrom(std::uint32_t count);
    std::string restoreCommitted();
    bool nothingToCommit() const;
    std::uint64_t committedFileSize() const;
    void beginTransaction(std::uint64_t fileSize);
    void waitForFlush();
    void checkUsable() const;

    std::string name_;
    Limits limits_;
    std::unique_ptr<WriterLock> lock_;
    std::unique_ptr<PosixFile> file_;
    DatabaseInfo info_;
    std::unique_ptr<RollbackJournal> journal_;

    std::unordered_map<std::uint32_t, Entry> cache_;
    std::list<std::uint32_t> recency_; // unchanged cached pages, most recently used first
    std::size_t changedPages_ = 0;
    // Pages marked changed, in no order; may name pages since forgotten or written (skipped then).
    std::vector<std::uint32_t> changedList_;
    // The pages handed out last, which writing early passes over (see WritablePages::heldPages).
    std::array<std::uint32_t, heldPages> handedOut_{};
    std::size_t handedOutNext_ = 0;
    std::vector<bool> journaled_;      // pages of the committed file whose original is kept
    std::uint32_t committedPages_ = 0; // pages of the file when the transaction began
    std::uint64_t committedSize_ = 0;
    std::uint32_t pageCount_ = 0;
    bool wroteEarly_ = false;          // pages of this transaction (may have) reached the file

    SavepointLog log_; // savepoints only: the journal undoes the whole transaction
    FreePageMap free_;

    std::size_t flushBytes_ = 0; // held by the commit being flushed in the background
    std::string failure_;        // why a background flush failed: every change is refused
    BackgroundTask flusher_;     // last: the thread ends before the files close
};

} // namespace accessdb
