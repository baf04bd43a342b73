#include "storage/JournaledPageFile.h"

#include "HeaderPage.h"
#include "StreamPageFile.h"
#include "storage/FileSizeLimit.h"

#include <accessdb/Error.h>

#include <algorithm>
#include <fstream>
#include <utility>

namespace accessdb {

namespace {
const Format &formatOf(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error(path.string() + ": cannot open the database");
    const Format &format = detectFormat(in, path.string());
    if (format.version == FileVersion::Jet3)
        throw Error(path.string() + ": Access 97 databases cannot be opened for writing");
    return format;
}

// Changed pages are written in runs of neighbours, each run in one call, up to this size.
constexpr std::size_t writeRunBytes = std::size_t(1) << 20;
} // namespace

JournaledPageFile::JournaledPageFile(const std::filesystem::path &path, Limits limits)
    : JournaledPageFile(path, nullptr, limits)
{
}

JournaledPageFile::JournaledPageFile(const std::filesystem::path &path, std::unique_ptr<WriterLock> heldLock, Limits limits)
    : name_(path.string()), limits_(limits), lock_(std::move(heldLock)),
      log_(limits.savepointBytes, path.string() + "-savepoints")
{
    const Format &format = formatOf(path);
    if (!lock_)
        lock_ = std::make_unique<WriterLock>(path, format.version);
    file_ = std::make_unique<PosixFile>(path, false);
    RollbackJournal::playBack(RollbackJournal::pathFor(path), *file_, format.pageSize);
    info_.format = &format;
    const MutablePage header = readFromDisk(0);
    info_ = readHeaderInfo(format, ByteView(header->data(), header->size()));
    info_.format = &format;
    if (info_.databaseKey != 0)
        throw Error(name_ + ": the database is encrypted; encrypted databases cannot be opened for writing");
    journal_ = std::make_unique<RollbackJournal>(path, format.pageSize);
    const std::uint64_t size = file_->size();
    pageCount_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(size / format.pageSize, UINT32_MAX));
    beginTransaction(size);
}

JournaledPageFile::~JournaledPageFile()
{
    try {
        rollback();
    } catch (const Error &) {
        // The journal stays hot and the next opening restores the file.
    }
}

bool JournaledPageFile::recover(const std::filesystem::path &path)
{
    const Format &format = formatOf(path);
    const WriterLock lock(path, format.version);
    PosixFile file(path, false);
    const std::filesystem::path journal = RollbackJournal::pathFor(path);
    const bool restored = RollbackJournal::playBack(journal, file, format.pageSize);
    std::error_code ignored;
    std::filesystem::remove(journal, ignored);
    return restored;
}

PageData JournaledPageFile::page(std::uint32_t number)
{
    return load(number).data;
}

MutablePage JournaledPageFile::readFromDisk(std::uint32_t number) const
{
    const std::uint32_t size = info_.format->pageSize;
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(size);
    if (file_->readAt(std::uint64_t(number) * size, *bytes) != size)
        throw Error(name_ + ": cannot read page " + std::to_string(number));
    if (number == 0)
        unmaskHeader(*info_.format, *bytes);
    return bytes;
}

std::vector<std::uint8_t> JournaledPageFile::diskBytes(std::uint32_t number, const std::vector<std::uint8_t> &page) const
{
    std::vector<std::uint8_t> bytes = page;
    if (number == 0)
        unmaskHeader(*info_.format, bytes); // masking is the same operation
    return bytes;
}

JournaledPageFile::Entry &JournaledPageFile::load(std::uint32_t number)
{
    if (number >= pageCount_)
        throw Error(name_ + ": page " + std::to_string(number) + " lies beyond the end of the file (" +
                    std::to_string(pageCount_) + " pages)");
    if (auto found = cache_.find(number); found != cache_.end()) {
        if (!found->second.changed)
            recency_.splice(recency_.begin(), recency_, found->second.recency);
        return found->second;
    }
    waitForFlush(); // the page may be on its way to the file
    MutablePage data = readFromDisk(number);
    evictUnchanged(limits_.cachedPages > 0 ? limits_.cachedPages - 1 : 0); // room first: the new entry is returned
    recency_.push_front(number);
    return cache_.emplace(number, Entry{std::move(data), false, recency_.begin()}).first->second;
}

void JournaledPageFile::evictUnchanged(std::size_t keep)
{
    while (recency_.size() > keep) {
        cache_.erase(recency_.back());
        recency_.pop_back();
    }
}

void JournaledPageFile::markChanged(std::uint32_t number, Entry &entry)
{
    if (entry.changed)
        return;
    recency_.erase(entry.recency);
    entry.changed = true;
    ++changedPages_;
    changedList_.push_back(number);
    if (number < committedPages_ && !journaled_[number]) {
        journaled_[number] = true;
        journal_->add(number, diskBytes(number, *entry.data)); // unchanged so far: as on disk
    }
}

MutablePage JournaledPageFile::modify(std::uint32_t number)
{
    checkUsable();
    spillIfNeeded(); // before the page is handed out: it must not be written while being changed
    Entry &entry = load(number);
    log_.keepOriginal(number, *entry.data);
    markChanged(number, entry);
    handOut(number);
    return entry.data;
}

void JournaledPageFile::handOut(std::uint32_t number)
{
    handedOut_[handedOutNext_] = number;
    handedOutNext_ = (handedOutNext_ + 1) % handedOut_.size();
}

// Installs new content as a changed page (an appended page, or one a savepoint restores).
void JournaledPageFile::put(std::uint32_t number, MutablePage data)
{
    auto found = cache_.find(number);
    if (found == cache_.end()) {
        found = cache_.emplace(number, Entry{nullptr, true, {}}).first;
        ++changedPages_;
        changedList_.push_back(number);
    } else if (!found->second.changed) {
        recency_.erase(found->second.recency);
        found->second.changed = true;
        ++changedPages_;
        changedList_.push_back(number);
    }
    found->second.data = std::move(data);
}

void JournaledPageFile::forget(std::uint32_t number)
{
    const auto found = cache_.find(number);
    if (found == cache_.end())
        return;
    if (found->second.changed)
        --changedPages_;
    else
        recency_.erase(found->second.recency);
    cache_.erase(found);
}

std::uint32_t JournaledPageFile::allocate()
{
    checkUsable();
    if (const auto reused = free_.take(*this)) {
        const MutablePage page = modify(*reused);
        std::fill(page->begin(), page->end(), std::uint8_t{0});
        return *reused;
    }
    if ((std::uint64_t(pageCount_) + 1) * pageSize() > maxFileSize(format()))
        throw FileSizeLimitError(name_ + ": the Access file would exceed its " + fileSizeLimitText(format()) + " limit");
    spillIfNeeded();
    const std::uint32_t added = pageCount_++;
    put(added, std::make_shared<std::vector<std::uint8_t>>(info_.format->pageSize, std::uint8_t{0}));
    handOut(added);
    free_.appended(*this, added);
    return added;
}

void JournaledPageFile::release(std::uint32_t number)
{
    checkReleasable(*this, number);
    const MutablePage page = modify(number);
    std::fill(page->begin(), page->end(), std::uint8_t{0});
    free_.give(*this, number);
}

std::size_t JournaledPageFile::savepoint()
{
    checkUsable();
    return log_.open(pageCount_);
}

void JournaledPageFile::rollbackTo(std::size_t savepoint)
{
    if (!failure_.empty())
        return; // the transaction is gone already, with its savepoints
    const std::uint32_t count = log_.rollbackTo(savepoint, [this](std::uint32_t page, std::vector<std::uint8_t> &&original) {
        put(page, std::make_shared<std::vector<std::uint8_t>>(std::move(original)));
    });
    dropPagesFrom(count);
    free_.reset();
}

void JournaledPageFile::releaseSavepoint(std::size_t savepoint)
{
    if (!failure_.empty())
        return;
    log_.release(savepoint);
}

void JournaledPageFile::dropPagesFrom(std::uint32_t count)
{
    std::vector<std::uint32_t> dropped;
    for (const auto &[number, entry] : cache_)
        if (number >= count)
            dropped.push_back(number);
    for (std::uint32_t number : dropped)
        forget(number);
    pageCount_ = count;
}

// The pages still changed, each once, ascending; the list is emptied.
std::vector<std::uint32_t> JournaledPageFile::takeChangedPages()
{
    std::vector<std::uint32_t> changed;
    changed.reserve(changedPages_);
    for (std::uint32_t number : changedList_)
        if (const auto found = cache_.find(number); found != cache_.end() && found->second.changed)
            changed.push_back(number);
    changedList_.clear();
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}

// Hands the changed pages to the sink, neighbours together in runs (first page, bytes as on
// disk; the sink may take the bytes), and keeps them as unchanged pages. Pages handed out last
// may still be changed by their holders: when asked, they stay changed, not handed over.
void JournaledPageFile::takeChangedRuns(bool keepHandedOut, const RunSink &sink)
{
    std::vector<std::uint32_t> changed = takeChangedPages();
    if (keepHandedOut) {
        std::vector<std::uint32_t> held(handedOut_.begin(), handedOut_.end());
        std::sort(held.begin(), held.end());
        std::erase_if(changed, [&](std::uint32_t number) {
            const bool keep = std::binary_search(held.begin(), held.end(), number);
            if (keep)
                changedList_.push_back(number);
            return keep;
        });
    }
    const std::uint32_t size = info_.format->pageSize;
    std::vector<std::uint8_t> run;
    std::uint32_t runStart = 0;
    auto flush = [&] {
        if (!run.empty())
            sink(runStart, run);
        run.clear();
    };
    for (std::uint32_t number : changed) {
        if (run.empty() || number != runStart + run.size() / size || run.size() >= writeRunBytes) {
            flush();
            runStart = number;
        }
        Entry &entry = cache_.at(number);
        if (number == 0) {
            const std::vector<std::uint8_t> masked = diskBytes(0, *entry.data);
            run.insert(run.end(), masked.begin(), masked.end());
        } else {
            run.insert(run.end(), entry.data->begin(), entry.data->end());
        }
        entry.changed = false;
        recency_.push_front(number);
        entry.recency = recency_.begin();
    }
    flush();
    changedPages_ -= changed.size();
    evictUnchanged(limits_.cachedPages);
}

void JournaledPageFile::writeChangedPages(bool keepHandedOut)
{
    takeChangedRuns(keepHandedOut, [this](std::uint32_t first, std::vector<std::uint8_t> &run) {
        file_->writeAt(std::uint64_t(first) * info_.format->pageSize, run);
    });
}

void JournaledPageFile::spillIfNeeded()
{
    // Pages handed out last are not written early, so they do not count against the budget.
    const std::size_t waiting = changedPages_ <= heldPages
                                    ? 0
                                    : (changedPages_ - heldPages) * std::size_t(info_.format->pageSize) + journal_->pendingBytes();
    if (waiting + flushBytes_ <= limits_.changedBytes)
        return;
    waitForFlush(); // which gives its copies back
    if (waiting <= limits_.changedBytes)
        return;
    try {
        journal_->sync();
        wroteEarly_ = true;
        writeChangedPages(true);
    } catch (const Error &error) {
        // The cache took the pages for written: the transaction cannot go on.
        failure_ = name_ + ": writing changed pages to the file failed (" + error.what() + "); " + restoreCommitted() +
                   ", and no more changes are accepted: reopen the database to go on";
        throw CommitError(failure_);
    }
}

bool JournaledPageFile::nothingToCommit() const
{
    return changedPages_ == 0 && !wroteEarly_ && pageCount_ == committedPages_;
}

// Pages appended early and then given up by a savepoint leave the file longer than it is.
std::uint64_t JournaledPageFile::committedFileSize() const
{
    return pageCount_ == committedPages_ ? committedSize_ : std::uint64_t(pageCount_) * pageSize();
}

void JournaledPageFile::commit()
{
    waitForFlush();
    if (nothingToCommit()) {
        log_.clear();
        return;
    }
    const std::uint64_t size = committedFileSize();
    try {
        journal_->sync();
        wroteEarly_ = true;
        writeChangedPages(false);
        if (file_->size() != size)
            file_->truncate(size);
        file_->sync();
        journal_->finish();
    } catch (const Error &error) {
        const std::string restored = restoreCommitted();
        throw CommitError(name_ + ": the commit failed (" + error.what() + "); " + restored);
    }
    beginTransaction(size);
}

// After a write of the transaction failed, the file may hold part of it. The journal on disk
// holds the original of every page written before it was, so playing it back at once returns
// the file to the last commit, valid for every reader; the transaction's pages in memory go.
// When that fails too, the journal stays hot for the next opening and the store refuses all.
std::string JournaledPageFile::restoreCommitted()
{
    try {
        RollbackJournal::playBack(RollbackJournal::pathFor(name_), *file_, pageSize());
        if (file_->size() != committedSize_) {
            file_->truncate(committedSize_);
            file_->sync();
        }
        journal_->zeroHeader();
    } catch (const Error &error) {
        failure_ = name_ + ": a commit failed and the file could not be returned to its last commit (" + error.what() +
                   "); no more changes are accepted: opening the database again restores its last commit";
        return "the file could not be returned to its last commit";
    }
    cache_.clear();
    recency_.clear();
    changedList_.clear();
    changedPages_ = 0;
    pageCount_ = committedPages_;
    free_.reset();
    beginTransaction(committedSize_);
    return "the file is back at its last commit, and nothing since then is saved";
}

namespace {
// What a commit writes, copied so that the next transaction may change the pages meanwhile.
struct CommitWrites {
    RollbackJournal::Records journal;
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> runs; // first page, bytes
    std::uint64_t size = 0;
};
} // namespace

void JournaledPageFile::commitInBackground()
{
    waitForFlush();
    if (nothingToCommit()) {
        log_.clear();
        return;
    }
    auto writes = std::make_shared<CommitWrites>();
    writes->journal = journal_->takeRecords();
    writes->size = committedFileSize();
    flushBytes_ = writes->journal.bytes.size();
    takeChangedRuns(false, [&](std::uint32_t first, std::vector<std::uint8_t> &run) {
        flushBytes_ += run.size();
        writes->runs.emplace_back(first, std::move(run));
    });
    // The steps and flushes of commit(), in its order. A failure plays the journal back at once,
    // so that the file is at the commit before this one when the failure is reported.
    flusher_.start([this, writes] {
        try {
            journal_->writeRecords(writes->journal);
            const std::uint32_t size = info_.format->pageSize;
            for (const auto &[first, bytes] : writes->runs)
                file_->writeAt(std::uint64_t(first) * size, bytes);
            if (file_->size() != writes->size)
                file_->truncate(writes->size);
            file_->sync();
            journal_->zeroHeader();
        } catch (const Error &error) {
            try {
                RollbackJournal::playBack(RollbackJournal::pathFor(name_), *file_, pageSize());
                journal_->zeroHeader();
            } catch (const Error &) {
                throw Error(std::string(error.what()) + "; the file could not be returned to the commit before, "
                                                        "which opening it again restores");
            }
            throw Error(std::string(error.what()) + "; the file is back at the commit before");
        }
    });
    beginTransaction(writes->size);
}

void JournaledPageFile::waitForFlush()
{
    checkUsable();
    try {
        flusher_.wait();
    } catch (const std::exception &error) {
        failure_ = name_ + ": a commit written in the background failed (" + error.what() +
                   "); its changes and those after it are not saved, and no more changes are accepted: "
                   "reopen the database to go on from its last saved commit";
        throw CommitError(failure_);
    }
    flushBytes_ = 0;
}

void JournaledPageFile::checkUsable() const
{
    if (!failure_.empty())
        throw CommitError(failure_);
}

void JournaledPageFile::rollback()
{
    waitForFlush();
    if (wroteEarly_) {
        journal_->playBackInto(*file_);
        cache_.clear();
        recency_.clear();
        changedList_.clear();
        changedPages_ = 0;
    } else {
        for (std::uint32_t number : takeChangedPages())
            forget(number);
    }
    journal_->finish();
    pageCount_ = committedPages_;
    free_.reset();
    beginTransaction(committedSize_);
}

void JournaledPageFile::beginTransaction(std::uint64_t fileSize)
{
    committedSize_ = fileSize;
    committedPages_ = pageCount_;
    journaled_.assign(committedPages_, false);
    journal_->begin(committedSize_);
    log_.clear();
    wroteEarly_ = false;
}

} // namespace accessdb
