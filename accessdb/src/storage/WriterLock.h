// The lock that lets one writer at a time change a database file.
#pragma once

#include <accessdb/Format.h>

#include <filesystem>

namespace accessdb {

/// An exclusive lock on the lock file beside the database, named as Access names it (".ldb" for
/// Jet files, ".laccdb" for ACE), so that Access and this engine see each other's writers.
/// Held from construction to destruction.
class WriterLock {
public:
    /// Throws accessdb::Error saying the database is "in use by another writer" when the lock is
    /// held elsewhere, or naming the lock file when it cannot be created.
    WriterLock(const std::filesystem::path &database, FileVersion version);
    /// The lock file stays: removing it could let a writer that opened it just before lock a
    /// file that a newer writer no longer sees, and two writers would run at once.
    ~WriterLock();
    WriterLock(const WriterLock &) = delete;
    WriterLock &operator=(const WriterLock &) = delete;

    static std::filesystem::path lockPathFor(const std::filesystem::path &database, FileVersion version);

    /// Whether a writer (of any process, or another open of this one) holds the lock now. Tries
    /// the lock and lets it go at once, creating nothing: no lock file means no writer.
    static bool heldElsewhere(const std::filesystem::path &database, FileVersion version);

private:
    int fd_ = -1;
};

} // namespace accessdb
