/*
 * Wraps a POSIX file descriptor with positioned reads and writes, size changes and flushes, and
 * turns every failing system call into an accessdb::Error. The error message carries the path, the
 * action and the errno text. Reads and writes loop until done and retry calls interrupted by
 * signals. syncDirectory() flushes a folder's entries in the same style.
 */
#include "storage/PosixFile.h"

#include <accessdb/Error.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace accessdb {

PosixFile::PosixFile(std::filesystem::path path, bool create) : path_(std::move(path))
{
    // O_CLOEXEC keeps the descriptor out of child processes; the 0644 mode applies only when
    // O_CREAT creates the file.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
    if (fd_ < 0)
        fail("cannot open");
}

PosixFile::~PosixFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void PosixFile::fail(const char *what) const
{
    // errno is read here, so fail() must be called right after the system call that failed.
    throw Error(path_.string() + ": " + what + ": " + std::strerror(errno));
}

std::uint64_t PosixFile::size() const
{
    struct stat status {};
    if (::fstat(fd_, &status) != 0)
        fail("cannot read the size");
    return static_cast<std::uint64_t>(status.st_size);
}

std::size_t PosixFile::readAt(std::uint64_t offset, std::span<std::uint8_t> bytes) const
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // pread leaves the descriptor's offset alone, so these reads do not disturb one another or
        // writeAt().
        const ssize_t got = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail("cannot read");
        // A zero-byte read means end of file: 4096 bytes requested with 1000 left returns 1000.
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void PosixFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        // A write has no end of file, so a call that writes nothing is treated as a failure rather
        // than a stopping point.
        if (put <= 0)
            fail("cannot write");
        done += static_cast<std::size_t>(put);
    }
}

void PosixFile::truncate(std::uint64_t size)
{
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
        fail("cannot change the size");
}

void PosixFile::sync()
{
    // fdatasync flushes the data, and the metadata needed to read it back such as the size, but
    // not timestamps.
    if (::fdatasync(fd_) != 0)
        fail("cannot flush to disk");
}

void syncDirectory(const std::filesystem::path &folder)
{
    // An empty path, as parent_path() gives for a bare file name, stands for the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw Error(folder.string() + ": cannot open the folder: " + std::strerror(errno));
    const int result = ::fsync(fd);
    // errno is saved before close(), which may change it.
    const int error = errno;
    ::close(fd);
    if (result != 0)
        throw Error(folder.string() + ": cannot flush the folder to disk: " + std::strerror(error));
}

} // namespace accessdb
