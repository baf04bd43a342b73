/*
 * Guards a database with a flock on its lock file, named ".ldb" for Jet3 and Jet4 and ".laccdb"
 * otherwise. The constructor takes the lock exclusively without waiting, and the destructor's
 * close() releases it.
 */
#include "storage/WriterLock.h"

#include <accessdb/Error.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace accessdb {

std::filesystem::path WriterLock::lockPathFor(const std::filesystem::path &database, FileVersion version)
{
    std::filesystem::path lock = database;
    lock.replace_extension(version == FileVersion::Jet3 || version == FileVersion::Jet4 ? ".ldb" : ".laccdb");
    return lock;
}

bool WriterLock::heldElsewhere(const std::filesystem::path &database, FileVersion version)
{
    const int fd = ::open(lockPathFor(database, version).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A shared non-blocking try fails with EWOULDBLOCK only when another open holds the lock
    // exclusively. A lock that is granted here is let go by the close() that follows.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

WriterLock::WriterLock(const std::filesystem::path &database, FileVersion version)
{
    const std::filesystem::path lock = lockPathFor(database, version);
    // O_CREAT makes the lock file when it does not exist yet. It is left in place after use.
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        throw Error(database.string() + ": cannot create the lock file " + lock.string() + ": " + std::strerror(errno));
    // flock locks belong to the open file description, so a second WriterLock in the same process
    // is refused as well.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        throw Error(database.string() + ": the database is in use by another writer");
    }
}

WriterLock::~WriterLock()
{
    ::close(fd_);
}

} // namespace accessdb
