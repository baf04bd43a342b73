// A file opened by descriptor, with positioned reads and writes that report failures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace accessdb {

/// The page file and its journal need positioned I/O, flushing and truncation, each failure
/// turned into an accessdb::Error naming the file; this keeps those system calls in one place.
class PosixFile {
public:
    /// Opens (O_RDWR, plus O_CREAT when create) the file; throws accessdb::Error on failure.
    PosixFile(std::filesystem::path path, bool create);
    ~PosixFile();
    PosixFile(const PosixFile &) = delete;
    PosixFile &operator=(const PosixFile &) = delete;

    const std::filesystem::path &path() const { return path_; }
    std::uint64_t size() const;
    /// Reads up to bytes.size() bytes at the offset; fewer only at the end of the file.
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> bytes) const;
    void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    void truncate(std::uint64_t size);
    /// Waits until the file's data is on disk.
    void sync();

private:
    [[noreturn]] void fail(const char *what) const;

    std::filesystem::path path_;
    int fd_ = -1;
};

/// Waits until the folder's entries (a file created or removed in it) are on disk.
void syncDirectory(const std::filesystem::path &folder);

} // namespace accessdb
