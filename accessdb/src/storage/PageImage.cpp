/*
 * Turns the in-memory page image into file bytes and writes them to disk through a temporary file.
 * writeAll() repeats write calls until every byte is written, and writeError() words each failure
 * with the target path. save() writes and flushes the temporary file, then renames it over the
 * target. On any failure the temporary file is removed before the error propagates.
 */
#include "PageImage.h"

#include "StreamPageFile.h"

#include <accessdb/Error.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace accessdb {

namespace {
Error writeError(const std::filesystem::path &path, const std::string &what)
{
    // The message names the target path, even when the failing call was on the temporary file.
    return Error(path.string() + ": cannot write the database: " + what);
}

// Writes all bytes to the descriptor, retrying short writes and interruptions.
void writeAll(int fd, const std::vector<std::uint8_t> &bytes, const std::filesystem::path &path)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked for; the loop goes on from where the last write
        // stopped.
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw writeError(path, std::strerror(errno));
        done += static_cast<std::size_t>(written);
    }
}
} // namespace

std::uint32_t PageImage::addPage()
{
    pages_.emplace_back(format_.pageSize, std::uint8_t{0});
    // The page just added is the last one: with 3 pages it is page 2.
    return pageCount() - 1;
}

std::span<std::uint8_t> PageImage::page(std::uint32_t number)
{
    if (number >= pages_.size())
        throw Error("page " + std::to_string(number) + " does not exist (the database has " +
                    std::to_string(pages_.size()) + " pages)");
    return pages_[number];
}

std::vector<std::uint8_t> PageImage::fileBytes() const
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pages_.size() * format_.pageSize);
    for (const auto &page : pages_)
        bytes.insert(bytes.end(), page.begin(), page.end());
    if (!pages_.empty())
        unmaskHeader(format_, std::span(bytes).first(format_.pageSize)); // masking is the same operation
    return bytes;
}

void PageImage::save(const std::filesystem::path &path) const
{
    const std::vector<std::uint8_t> bytes = fileBytes();
    // O_TRUNC below empties a temporary file left over from an earlier failed save before anything
    // is written into it.
    const std::filesystem::path temporary = path.string() + ".tmp-write";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw writeError(path, std::strerror(errno));
    try {
        writeAll(fd, bytes, path);
        // The bytes are flushed before the rename, so the target's name never points to data that
        // is not yet on disk.
        if (::fsync(fd) != 0)
            throw writeError(path, std::strerror(errno));
    } catch (...) {
        ::close(fd);
        // The temporary file is removed before the error is rethrown, so a failed save leaves no
        // stray file beside the target.
        std::remove(temporary.c_str());
        throw;
    }
    ::close(fd);
    std::error_code error;
    // On POSIX the rename replaces an existing target in one step, so readers see either the old
    // file or the complete new one.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        throw writeError(path, error.message());
    }
}

} // namespace accessdb
