// The rollback journal beside a database file: the original pages of the open transaction.
#pragma once

#include "storage/PosixFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace accessdb {

/// Before a page of the file is overwritten, its original content goes here and reaches the
/// disk first; a crash at any moment then leaves either the last committed file or a journal
/// that turns the file back into it. The journal file lives as long as the writer, so a commit
/// needs no folder flush; zeroing its header, flushed, is the commit point.
///
/// Layout: a header (marker, a per-transaction salt, page size, original file size, checksum),
/// then records of page number, checksum and the page's bytes as on disk. The salt enters every
/// checksum, so records of an earlier transaction or a torn last record end the playback.
class RollbackJournal {
public:
    /// "<file>-journal".
    static std::filesystem::path pathFor(const std::filesystem::path &database);

    /// Restores the database from a hot journal (one with a valid header) and truncates it to its
    /// original size, flushing the result. False when the journal is not hot (or absent).
    static bool playBack(const std::filesystem::path &journal, PosixFile &database, std::uint32_t pageSize);
    /// Whether the journal is hot, read without changing or locking anything (readers ask this
    /// on every opening: no journal costs one failed open). Throws accessdb::Error when the
    /// journal exists but cannot be read.
    static bool isHot(const std::filesystem::path &journal);

    /// Creates the journal file for a writer of the database (an empty file is never hot).
    RollbackJournal(const std::filesystem::path &database, std::uint32_t pageSize);
    /// Removes the journal file, unless it is hot (a rollback or a commit failed): then the next
    /// opening of the database plays it back.
    ~RollbackJournal();
    RollbackJournal(const RollbackJournal &) = delete;
    RollbackJournal &operator=(const RollbackJournal &) = delete;

    /// Starts a transaction over a database file of this size.
    void begin(std::uint64_t databaseSize);
    /// Keeps the original bytes of a page (as on disk); they reach the file at the next sync().
    void add(std::uint32_t page, std::span<const std::uint8_t> original);
    /// Writes what was kept and flushes the journal: after this the kept pages may be overwritten.
    void sync();
    /// Kept bytes taken out of the journal, with their place in its file.
    struct Records {
        std::uint64_t offset = 0;
        std::vector<std::uint8_t> bytes;
    };
    /// Takes what sync() would write, for writeRecords(); the transaction counts it as written.
    Records takeRecords();
    /// Writes taken records and flushes the journal's file, as sync() does. This and
    /// zeroHeader() use nothing but the file, so they may run on another thread while this
    /// object begins and fills the next transaction (begin(), add(), pendingBytes()), as long as
    /// nothing else reads or writes the file meanwhile.
    void writeRecords(const Records &records) const;
    /// Makes the journal's file cold and flushes it, without changing what this object holds.
    void zeroHeader() const;
    /// True once sync() has put something on disk in this transaction.
    bool onDisk() const { return written_ > 0; }
    /// Plays the synced records back into the database (an in-process rollback).
    void playBackInto(PosixFile &database);
    /// Makes the journal cold: the commit point (or the end of a rollback). Once it returns, a
    /// power loss no longer takes the file back to where the transaction began.
    void finish();

    /// Bytes kept in memory and not yet written.
    std::size_t pendingBytes() const { return pending_.size(); }

private:
    std::vector<std::uint8_t> header() const;
    bool hotOnDisk() const;

    std::uint32_t pageSize_;
    std::unique_ptr<PosixFile> file_;
    std::uint32_t salt_ = 0;
    std::uint64_t databaseSize_ = 0;
    std::vector<std::uint8_t> pending_;
    std::uint64_t written_ = 0; // bytes of the journal file in this transaction
};

} // namespace accessdb
